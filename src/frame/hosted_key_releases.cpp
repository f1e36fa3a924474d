/*
 * Builds the turn that settles waiting keys, looking up the frame's current window at each run.
 */
#include "hosted_key_releases.h"

#include <utility>

#include "binding/sdl_input.h"
#include "toolkit/server_turn.h"

tk::TServerTurn& SettleKeyReleasesOf(QWidget& frame, std::function<sdl::TSdlWindowId()> window) {
  return *new tk::TServerTurn(frame, [window = std::move(window)] { sdl::SDL_SettleKeys(window()); });
}
