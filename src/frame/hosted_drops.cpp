#include "hosted_drops.h"

#include "binding/sdl_drop.h"
#include "sdl_frame.h"
#include "toolkit/drop_target.h"

void TakeDropsForHostedCode(TSdlFrame& frame) {
  auto* const target = new tk::TDropTarget(frame);  // a child of the frame, gone with it
  target->OnDragOver = [&frame] {
    if (frame.SdlWindow() == 0) return tk::TDropOffer{};
    const sdl::TDropsWanted wanted = sdl::SDL_DropsWanted();
    return tk::TDropOffer{wanted.files, wanted.text};
  };
  target->OnDropFiles = [&frame](const tk::TDroppedItems& items) {
    sdl::SDL_DeliverDrop(frame.SdlWindow(), items.files, items.texts);
  };
}
