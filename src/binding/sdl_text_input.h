#pragma once
// Text composed by an input method, for SDL code hosted on a wrapped window. The toolkit owns the
// window's input method (the X server gives it the keys): what it composes is handed to SDL as
// the events SDL's own input-method support makes (SDL_TEXTEDITING while composing, SDL_TEXTINPUT
// for the text committed), and the rectangle hosted code gives for its text field is kept for
// the toolkit, which places the input method's candidate window there.
#include <optional>
#include <string>

#include "rect.h"
#include "sdl_13.h"

struct SDL_Rect;

namespace sdl {

// SDL 2.26 connects to an input method of its own (ibus, or fcitx when SDL_IM_MODULE says so) when
// its video starts, and takes that input method's focus at each focus-in handed to it: on a window
// whose input method is the toolkit's, the two input contexts take the composition from each
// other. Called before SDL's video starts, with the toolkit's input method ("ibus", "fcitx",
// "fcitx5", or another name or none), it points SDL at the other one, which then finds no
// daemon and leaves SDL without an input method of its own. A program's own SDL_IM_MODULE wins.
void SDL_LeaveInputMethodTo(const std::string& toolkitInputMethod);

// Whether hosted code takes text now (SDL_IsTextInputActive; SDL starts text input with its video).
bool SDL_TextInputWanted();

// SDL 2 keeps no rectangle a program could read back: hosted code that wants the input method's
// candidate window placed calls this in place of ::SDL_SetTextInputRect (same meaning: the text
// field of the window with the keyboard focus, in its pixels). It calls SDL's too. The rectangle is
// kept for that window (before SDL gave any window the focus, the one drawn on last) and goes with it.
void SDL_SetTextInputRect(const SDL_Rect* rect);
// The last rectangle given there for the window, (x, y, width, height) in pixels; none before the
// first.
std::optional<TRect> SDL_TextInputRect(TSdlWindowId window);

// What the input method did at one step.
struct TComposition {
  std::string commit;   // text committed, UTF-8; may be empty
  std::string preedit;  // the text being composed now, UTF-8; empty when composing ended
  int start = 0;        // the highlighted part of the preedit, in characters; without one the
  int length = -1;      // cursor, length -1 (SDL's extended editing events carry these)
  bool composing = false;  // a preedit was shown before this step
};

// Hands the step to SDL for the window, as SDL's own input-method support does: the commit as
// SDL_TEXTINPUT (in pieces of SDL's event size), then the preedit as SDL_TEXTEDITING (in pieces
// with their offsets, or whole as SDL_TEXTEDITING_EXT when hosted code set
// SDL_HINT_IME_SUPPORT_EXTENDED_TEXT), or an empty SDL_TEXTEDITING when composing ended; each only
// while its type is enabled. Nothing for an unknown window.
void SDL_DeliverComposition(TSdlWindowId window, const TComposition& composition);

}  // namespace sdl
