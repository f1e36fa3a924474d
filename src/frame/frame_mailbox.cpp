/*
 * Checks each post on the producer's own thread, then forwards it to the shared TPostedFrames,
 * which does the copying and locking. Sharing ownership keeps that object valid for a producer
 * that outlives the frame.
 */
#include "frame_mailbox.h"

#include <stdexcept>

#include "posted_frames.h"

namespace {

void CheckPost(const void* pixels, int pitch, int width, int height) {
  if (!pixels) throw std::invalid_argument("TFrameMailbox::Post: no pixels");
  if (width <= 0 || height <= 0) throw std::invalid_argument("TFrameMailbox::Post: empty size");
  // Four bytes a pixel: a width of 100 needs a pitch of at least 400.
  if (pitch < width * 4) throw std::invalid_argument("TFrameMailbox::Post: pitch shorter than a row");
}

}  // namespace

TFrameMailbox::TFrameMailbox(std::shared_ptr<TPostedFrames> frames) : FFrames(std::move(frames)) {}

TFrameMailbox::TTarget TFrameMailbox::Target() const { return FFrames->Target(); }

bool TFrameMailbox::Post(const void* pixels, int pitch, int width, int height) {
  CheckPost(pixels, pitch, width, height);
  // A null area means the whole picture may have changed.
  return FFrames->Post(pixels, pitch, width, height, nullptr);
}

bool TFrameMailbox::Post(const void* pixels, int pitch, int width, int height, const TArea& changed) {
  CheckPost(pixels, pitch, width, height);
  return FFrames->Post(pixels, pitch, width, height, &changed);
}

TFrameMailbox::TCounts TFrameMailbox::Counts() const { return FFrames->Counts(); }
