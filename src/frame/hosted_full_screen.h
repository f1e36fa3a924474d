#pragma once
// Full screen as hosted SDL code sees it: SDL's flag of the frame's window says whether the frame
// covers its screen (SDL_GetWindowFlags), and hosted code's own SDL_SetWindowFullscreen on the
// frame's window takes the frame to full screen and back, as SetFullScreen does.
class TSdlFrame;

// Called after each OnTimer: a full-screen flag hosted code changed is applied to the frame.
void ApplyHostedFullScreen(TSdlFrame& frame);
// SDL's flag made the frame's: called while the frame's window is unmapped, on its way to or from
// the stage (SDL notes the state at once there, where a mapped window waits for a window manager).
void TellSdlOfFullScreen(TSdlFrame& frame, bool fullScreen);
// Before SDL hears that the frame is hidden: SDL leaves full screen then, and waits for a window
// manager unless the X server already saw the window unmapped.
void SettleHidingForSdl(const TSdlFrame& frame);
