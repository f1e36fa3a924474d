#pragma once
// TFrameMailbox: where threads other than the UI thread hand a frame their pictures. SDL's
// renderer belongs to the thread that made it (the UI thread), so a producer never draws: it posts
// finished pixels, which are copied, and the frame shows the newest at its next display frame,
// and through a path of its own while the UI thread is busy. Every member may be called from any
// thread, and none waits for the UI thread. The mailbox outlives its frame: once the frame is gone,
// Post returns false.
#include <cstdint>
#include <memory>

class TPostedFrames;

class TFrameMailbox {
 public:
  // The size to draw at, in pixels; `epoch` changes with each new size.
  struct TTarget {
    int width = 0;
    int height = 0;
    std::uint64_t epoch = 0;
  };
  // posted = shown + superseded, plus at most the one posted frame still waiting to be shown.
  struct TCounts {
    std::uint64_t posted = 0;
    std::uint64_t shown = 0;       // put on the screen
    std::uint64_t superseded = 0;  // replaced by a newer post before anything showed it
  };
  // An area of a posted frame, in its pixels (x, y, width, height).
  struct TArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  explicit TFrameMailbox(std::shared_ptr<TPostedFrames> frames);

  TTarget Target() const;
  // Copies `width` x `height` 0xAARRGGBB pixels (rows `pitch` bytes apart) as the frame's newest
  // picture; a picture of another size than Target's is shown scaled to the frame. An older one
  // not shown yet is superseded. Returns false once the frame is gone. Throws
  // std::invalid_argument for no pixels, an empty size or a pitch shorter than a row.
  bool Post(const void* pixels, int pitch, int width, int height);
  // The same, where only `changed` differs from the previous post: the frame sends only that to
  // the screen when it can.
  bool Post(const void* pixels, int pitch, int width, int height, const TArea& changed);
  TCounts Counts() const;

 private:
  std::shared_ptr<TPostedFrames> FFrames;
};
