#include "input_kind.h"

// A kind missing below stops the build.
#pragma GCC diagnostic error "-Wswitch"

sdl::TInputKind SdlInputKind(tk::TNativeInputKind kind) {
  using In = tk::TNativeInputKind;
  using Out = sdl::TInputKind;
  switch (kind) {
    case In::Motion: return Out::Motion;
    case In::ButtonDown: return Out::ButtonDown;
    case In::ButtonUp: return Out::ButtonUp;
    case In::Wheel: return Out::Wheel;
    case In::Enter: return Out::Enter;
    case In::Leave: return Out::Leave;
    case In::FocusGained: return Out::FocusGained;
    case In::FocusLost: return Out::FocusLost;
    case In::KeyDown: return Out::KeyDown;
    case In::KeyUp: return Out::KeyUp;
  }
  return Out::Motion;  // not reached: every kind is named above
}
