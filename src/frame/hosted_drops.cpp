/*
 * Connects a frame's drop target to SDL, asking for the window and the wanted kinds at each drag.
 */
#include "hosted_drops.h"

#include <utility>

#include "binding/input/sdl_drop.h"
#include "toolkit/drop_target.h"

void TakeDropsForHostedCode(QWidget& frame, std::function<sdl::TSdlWindowId()> window) {
  auto* const target = new tk::TDropTarget(frame);  // a child of the frame, gone with it
  target->OnDragOver = [window] {
    if (window() == 0) return tk::TAcceptedDrops{};
    const sdl::TDropsWanted wanted = sdl::SDL_DropsWanted();
    return tk::TAcceptedDrops{wanted.files, wanted.text};
  };
  // Moved only here, after OnDragOver took its copy: the other order would leave that one empty.
  target->OnDrop = [window = std::move(window)](const tk::TDroppedItems& items) {
    sdl::SDL_DeliverDrop(window(), items.files, items.texts);
  };
}
