#pragma once
// Text composed by the toolkit's input method on a focused frame reaches SDL code hosted on it
// (SDL_TEXTEDITING, SDL_TEXTINPUT) while that code takes text (SDL_IsTextInputActive), and the
// input method's candidate window goes where the code said its text field is
// (sdl::SDL_SetTextInputRect; SDL 2 has no way to read back ::SDL_SetTextInputRect's).
#include <functional>

#include "binding/sdl_13.h"

class QWidget;
namespace tk {
class TInputMethodTarget;
}

// Called once, by the frame's constructor, with the frame and the SDL window it wraps at the time
// of asking (0 while none). The target is a child of the frame, gone with it; the frame calls its
// TellInputMethodOfChanges after each run of hosted code, to tell the input method what changed.
tk::TInputMethodTarget& ComposeForHostedCode(QWidget& frame, std::function<sdl::TSdlWindowId()> window);
// Called before SDL's video starts: SDL is kept from an input method of its own where the
// toolkit's would compete with it (sdl::SDL_LeaveInputMethodTo).
void LeaveInputMethodToToolkit();
