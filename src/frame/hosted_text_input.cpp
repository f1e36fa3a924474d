#include "hosted_text_input.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

#include "binding/sdl_text_input.h"
#include "toolkit/input_method_target.h"

tk::TInputMethodTarget& ComposeForHostedCode(QWidget& frame, std::function<sdl::TSdlWindowId()> window) {
  auto* const target = new tk::TInputMethodTarget(frame);  // a child of the frame, gone with it
  target->OnAccepting = [window] { return window() != 0 && sdl::SDL_TextInputWanted(); };
  // SDL's rectangle is in pixels; without one, the frame's top left corner, as SDL's own windows.
  target->OnCursorRectangle = [&frame, window] {
    const TRect pixels = sdl::SDL_TextInputRect(window()).value_or(TRect{});
    const double ratio = frame.devicePixelRatioF();
    const int x = static_cast<int>(std::floor(pixels.Left / ratio)), y = static_cast<int>(std::floor(pixels.Top / ratio));
    return QRect(x, y, std::max(1, static_cast<int>(std::ceil(pixels.Right / ratio))),
                 std::max(1, static_cast<int>(std::ceil(pixels.Bottom / ratio))));
  };
  target->OnCompose = [window](const tk::TCompositionStep& step) {
    sdl::SDL_DeliverComposition(window(), {step.commit, step.preedit, step.start, step.length, step.composing});
  };
  return *target;
}

// The toolkit's input method is the one QT_IM_MODULE names (none: its own compose table only).
void LeaveInputMethodToToolkit() { sdl::SDL_LeaveInputMethodTo(qEnvironmentVariable("QT_IM_MODULE").toStdString()); }
