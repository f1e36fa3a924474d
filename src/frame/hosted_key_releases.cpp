#include "hosted_key_releases.h"

#include "binding/sdl_input.h"
#include "sdl_frame.h"
#include "toolkit/server_turn.h"

tk::TServerTurn& SettleKeyReleasesOf(TSdlFrame& frame) {
  return *new tk::TServerTurn(frame, [&frame] { sdl::SDL_SettleKeys(frame.SdlWindow()); });
}
