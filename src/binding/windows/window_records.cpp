/*
 * Makes window records on request and erases them when their window or SDL's video goes. The
 * drawing selection points at a record, so it is cleared before that record is freed.
 */
#include "binding/windows/window_records.h"

#include "binding/drawing/render_selection.h"

namespace sdl::detail {

TWindowRecords::~TWindowRecords() {
  if (selected.record) Select(nullptr, 0);
}

TWindowRecord& TWindowRecords::Of(TWindowId window) {
  // A new id gets a null pointer here, filled next. The record keeps its address when the map
  // rehashes, so references hold until it is removed.
  std::unique_ptr<TWindowRecord>& record = FRecords[window];
  if (!record) record = std::make_unique<TWindowRecord>();
  return *record;
}

TWindowRecord* TWindowRecords::Find(TWindowId window) {
  const auto found = FRecords.find(window);
  return found == FRecords.end() ? nullptr : found->second.get();
}

void TWindowRecords::Remove(TWindowId window) {
  const auto found = FRecords.find(window);
  if (found == FRecords.end()) return;
  if (selected.record == found->second.get()) Select(nullptr, 0);
  FRecords.erase(found);
}

void TWindowRecords::BeforeVideoQuits() {
  Select(nullptr, 0);
  FRecords.clear();
  FTextures.ForgetAll();
}

TWindowRecords& records() {
  // The cast relies on the held tenant being a TWindowRecords, as the one made below is.
  if (window_system::TVideoTenant* const held = window_system::VideoTenant()) [[likely]]
    return static_cast<TWindowRecords&>(*held);
  return static_cast<TWindowRecords&>(window_system::HoldVideoTenant(std::make_unique<TWindowRecords>()));
}

TTextureRegistry& textures() { return records().Textures(); }

}  // namespace sdl::detail
