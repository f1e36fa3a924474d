#include "picture_drops.h"

#include <SDL.h>

#include <utility>

TPictureDrops::TPictureDrops(std::function<void(std::vector<std::string>)> dropped) : FDropped(std::move(dropped)) {}

TPictureDrops::~TPictureDrops() {
  if (FWatching) SDL_DelEventWatch(&TPictureDrops::Watch, this);
}

void TPictureDrops::Accept(std::uint32_t window) {
  FWindow = window;
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  if (!FWatching) SDL_AddEventWatch(&TPictureDrops::Watch, this);
  FWatching = true;
}

// SDL calls its watchers as each event is queued, from whichever thread queues it: a complete drop
// is taken from the queue later, on the UI thread.
int TPictureDrops::Watch(void* self, SDL_Event* event) {
  auto* const drops = static_cast<TPictureDrops*>(self);
  if (event->type == SDL_DROPCOMPLETE && event->drop.windowID == drops->FWindow)
    QMetaObject::invokeMethod(drops, [drops] { drops->Take(); }, Qt::QueuedConnection);
  return 1;
}

// Nothing else in the program reads SDL's queue: every drop event in it is the frame's.
void TPictureDrops::Take() {
  std::vector<std::string> files;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_DROPFILE, SDL_DROPCOMPLETE) == 1) {
    if (event.type == SDL_DROPFILE && event.drop.windowID == FWindow) files.emplace_back(event.drop.file);
    SDL_free(event.drop.file);  // null for the begin and complete events
  }
  if (!files.empty() && FDropped) FDropped(std::move(files));
}
