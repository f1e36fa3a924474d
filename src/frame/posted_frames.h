#pragma once
// The pictures producers posted to a frame (TFrameMailbox) and who holds which: a small set of
// buffers, each either free, being written by a producer, the one waiting to be shown, or held by
// whoever is showing it (the UI thread, the stall presenter). A buffer anyone holds is never
// written, so nothing shows a picture torn between two posts. One mutex guards the indices and
// counts only: nobody copies pixels or draws while holding it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "frame_mailbox.h"

class TPostedFrames {
  struct TBuffer;

 public:
  using TTarget = TFrameMailbox::TTarget;
  using TCounts = TFrameMailbox::TCounts;
  using TArea = TFrameMailbox::TArea;
  using TClock = std::chrono::steady_clock;

  // A posted picture held by whoever shows it; released at its end.
  class THeld {
   public:
    THeld(TPostedFrames& owner, TBuffer& buffer) : FOwner(&owner), FBuffer(&buffer) {}
    THeld(THeld&& other) noexcept : FOwner(std::exchange(other.FOwner, nullptr)), FBuffer(other.FBuffer) {}
    THeld& operator=(THeld&&) = delete;
    ~THeld();
    const std::uint32_t* Pixels() const;
    int Width() const;
    int Height() const;
    std::uint64_t Number() const;  // posts are numbered 1, 2, ... in the order they completed

   private:
    TPostedFrames* FOwner;
    TBuffer* FBuffer;
  };
  // The UI thread's share: the newest picture, and what changed since the last one it took
  // (none: all of it; an empty area: nothing).
  struct TTaken {
    THeld picture;
    std::optional<TArea> changed;
  };

  TPostedFrames();
  ~TPostedFrames();

  // Producers (TFrameMailbox).
  TTarget Target() const;
  bool Post(const void* pixels, int pitch, int width, int height, const TArea* changed);
  TCounts Counts() const;

  // The frame, on the UI thread.
  void SetTarget(int width, int height);
  // A descriptor that becomes readable when a post arrives while the UI thread has not been
  // woken yet (an eventfd: the poster makes one system call and takes no lock of the toolkit's),
  // for the UI thread's event loop to watch; Woken makes it quiet again.
  int WakeHandle() const { return FWakeFd; }
  // The frame is gone: posts are refused from now on.
  void Close();
  bool Waiting() const;
  // The UI thread was woken: the next post wakes it again.
  void Woken();
  std::optional<TTaken> TakeNewest();
  // Whether a posted frame was ever shown by the UI thread.
  bool ShownBefore() const;

  // The stall presenter, on its own thread: waits until the waiting picture has waited `longer`
  // than that (the UI thread is busy) and the presenter has not shown it yet, and holds it;
  // none when `stop` is requested.
  std::optional<THeld> WaitForStalled(std::stop_token stop, TClock::duration longer);
  // Whether the UI thread has shown that post, or a newer one, already.
  bool ShownByFrame(std::uint64_t number) const;
  // Never on a producer's thread (the UI thread when the mailbox is made, the stall presenter's
  // after): makes the free buffers as large as the pictures posts bring, so that a post only
  // copies. A buffer's first writes fault in each of its pages, which takes milliseconds for a
  // large picture on some machines. WaitForStalled returns (with none) when buffers need it.
  void PrepareBuffers();

  // Held by whoever puts pixels on the window (the UI thread's present, the stall presenter's), so
  // that each sees what the other has finished and a newer picture is never covered by an older.
  std::mutex& Screen() { return FScreen; }

 private:
  TBuffer& FreeBuffer();
  void Release(TBuffer& buffer);
  std::size_t PixelsPostsBring() const;
  // Neither held by anyone nor the one waiting.
  bool IsFree(const TBuffer& buffer) const;
  TBuffer* UnpreparedBuffer(std::size_t needed) const;
  bool ShortOfBuffers() const;

  // Buffers kept ready for one producer: the one it writes, the one waiting, the one the UI
  // thread shows and the one the stall presenter shows. More producers at once add their own.
  static constexpr std::size_t ReadyBuffers = 4;

  mutable std::mutex FLock;
  std::condition_variable FPosted;
  std::vector<std::unique_ptr<TBuffer>> FBuffers;
  TBuffer* FWaiting = nullptr;
  TClock::time_point FWaitingSince{};  // since when some picture has waited, continuously
  TClock::time_point FLastPost{};
  // How long after a post the stall presenter keeps looking often, and how often it looks after.
  static constexpr std::chrono::milliseconds PostsStillComing{250};
  static constexpr std::chrono::milliseconds LookWhenQuiet{100};
  // Changed since the UI thread last took a picture (none: all of it, as before the first post).
  std::optional<TArea> FChanged;
  int FLastWidth = 0, FLastHeight = 0;
  bool FPostsFollowTarget = true;  // the last post came at the size Target said
  TTarget FTarget;
  TCounts FCounts;
  std::uint64_t FFrameShown = 0;      // the newest post the UI thread took
  std::uint64_t FPresenterShown = 0;  // the newest post the stall presenter took
  bool FClosed = false;
  bool FWakePending = false;
  int FWakeFd = -1;
  std::mutex FScreen;
};
