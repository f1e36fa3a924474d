#pragma once
// Text composed by the toolkit's input method on a focused frame reaches SDL code hosted on it
// (SDL_TEXTEDITING, SDL_TEXTINPUT) while that code takes text (SDL_IsTextInputActive), and the
// input method's candidate window goes where the code said its text field is
// (sdl::SDL_SetTextInputRect; SDL 2 has no way to read back ::SDL_SetTextInputRect's).
class TSdlFrame;

// Called once, by the frame's constructor.
void ComposeForHostedCode(TSdlFrame& frame);
// Called before SDL's video starts: SDL is kept from an input method of its own where the
// toolkit's would compete with it (sdl::SDL_LeaveInputMethodTo).
void LeaveInputMethodToToolkit();
// Called after each run of hosted code: tells the input method what changed.
void FollowHostedTextInput(TSdlFrame& frame);
