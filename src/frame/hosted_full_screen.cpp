/*
 * Keeps SDL's full-screen flag and the frame's state equal, in either direction. Both directions
 * stop when the two already agree, so a change carried one way is not sent back.
 */
#include "hosted_full_screen.h"

#include "binding/windows/sdl_full_screen.h"
#include "sdl_frame.h"
#include "toolkit/window_system.h"

void ApplyHostedFullScreen(TSdlFrame& frame) {
  const bool asked = sdl::SDL_WindowFullScreen(frame.SdlWindow());
  if (frame.SdlWindow() == 0 || asked == frame.FullScreen()) return;
  sdl::SDL_SettleFullScreenChange(frame.SdlWindow());
  frame.SetFullScreen(asked);
}

void TellSdlOfFullScreen(TSdlFrame& frame, bool fullScreen) {
  if (frame.SdlWindow() == 0 || sdl::SDL_WindowFullScreen(frame.SdlWindow()) == fullScreen) return;
  tk::SyncWindowSystem();  // the toolkit's unmap reaches the X server before SDL looks
  sdl::SDL_SetWindowFullScreenFlag(frame.SdlWindow(), fullScreen);
}

void SettleHidingForSdl(const TSdlFrame& frame) {
  // A window SDL does not hold as full screen skips the wait.
  if (sdl::SDL_WindowFullScreen(frame.SdlWindow())) tk::SyncWindowSystem();
}
