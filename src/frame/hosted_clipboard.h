#pragma once
// SDL code hosted on frames and the program's Qt widgets share the clipboard and the primary
// selection: text copied on either side pastes on the other and in other programs, and no paste
// waits for the UI thread (src/toolkit/clipboard_sharing.h says how).
#include "binding/sdl_13.h"

// Called for each SDL window a frame makes: the first one starts the sharing, which lasts as long as
// the application object; each one's SDL connection is watched for copies (a new one after SDL's
// video sub-system restarted).
void ShareClipboardWithHostedCode(sdl::TSdlWindowId window);
