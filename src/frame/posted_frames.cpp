#include "posted_frames.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

struct TPostedFrames::TBuffer {
  std::vector<std::uint32_t> pixels;  // its size is the room the buffer has, written or not
  int width = 0;
  int height = 0;
  std::uint64_t number = 0;
  int holders = 0;       // a producer writing it, or whoever shows it
  bool counted = false;  // counted as shown
};

TPostedFrames::THeld::~THeld() {
  if (FOwner) FOwner->Release(*FBuffer);
}
const std::uint32_t* TPostedFrames::THeld::Pixels() const { return FBuffer->pixels.data(); }
int TPostedFrames::THeld::Width() const { return FBuffer->width; }
int TPostedFrames::THeld::Height() const { return FBuffer->height; }
std::uint64_t TPostedFrames::THeld::Number() const { return FBuffer->number; }

TPostedFrames::TPostedFrames() : FWakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (FWakeFd < 0) throw std::runtime_error("no eventfd for a frame's mailbox");
}

TPostedFrames::~TPostedFrames() { close(FWakeFd); }

namespace {

// Empty areas (no width or height) add nothing.
TFrameMailbox::TArea Union(const TFrameMailbox::TArea& a, const TFrameMailbox::TArea& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// The part of `area` inside a picture of that size; empty when nothing of it is.
TFrameMailbox::TArea Clipped(const TFrameMailbox::TArea& area, int width, int height) {
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, width), bottom = std::min(area.y + area.height, height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

TPostedFrames::TTarget TPostedFrames::Target() const {
  const std::scoped_lock lock(FLock);
  return FTarget;
}

TPostedFrames::TCounts TPostedFrames::Counts() const {
  const std::scoped_lock lock(FLock);
  return FCounts;
}

// A buffer nobody holds and that does not wait; a new one when every buffer is in use (as many
// producers posting at once as there are buffers).
TPostedFrames::TBuffer& TPostedFrames::FreeBuffer() {
  for (const auto& buffer : FBuffers)
    if (IsFree(*buffer)) return *buffer;
  return *FBuffers.emplace_back(std::make_unique<TBuffer>());
}

void TPostedFrames::Release(TBuffer& buffer) {
  const std::scoped_lock lock(FLock);
  --buffer.holders;
}

bool TPostedFrames::Post(const void* pixels, int pitch, int width, int height, const TArea* changed) {
  TBuffer* buffer = nullptr;
  bool wake = false;
  {
    const std::scoped_lock lock(FLock);
    if (FClosed) return false;
    buffer = &FreeBuffer();
    buffer->holders = 1;
  }
  // The copy, outside the lock: the buffer is this producer's alone until it is published below.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A new vector, not a grown one: what the buffer held is not copied first.
  if (buffer->pixels.size() < count) buffer->pixels = std::vector<std::uint32_t>(count);
  if (static_cast<std::size_t>(pitch) == row) {
    std::memcpy(buffer->pixels.data(), pixels, row * static_cast<std::size_t>(height));
  } else {
    for (int y = 0; y < height; ++y)
      std::memcpy(buffer->pixels.data() + static_cast<std::ptrdiff_t>(y) * width,
                  static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, row);
  }
  buffer->width = width;
  buffer->height = height;
  {
    const std::scoped_lock lock(FLock);
    buffer->holders = 0;
    if (FClosed) return false;
    buffer->number = ++FCounts.posted;
    buffer->counted = false;
    // What changed since the UI thread's last picture: every post's area, all of it once one had
    // none or came at another size than the post before.
    if (!changed || width != FLastWidth || height != FLastHeight)
      FChanged.reset();
    else if (FChanged)
      FChanged = Union(*FChanged, Clipped(*changed, width, height));
    FLastWidth = width;
    FLastHeight = height;
    FPostsFollowTarget = width == FTarget.width && height == FTarget.height;
    const TClock::time_point now = TClock::now();
    if (FWaiting) {
      if (!FWaiting->counted) ++FCounts.superseded;
    } else {
      FWaitingSince = now;
    }
    FLastPost = now;
    FWaiting = buffer;
    wake = !std::exchange(FWakePending, true);
  }
  if (wake) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(FWakeFd, &one, sizeof one);
  }
  return true;
}

void TPostedFrames::SetTarget(int width, int height) {
  {
    const std::scoped_lock lock(FLock);
    if (width == FTarget.width && height == FTarget.height) return;
    FTarget = {width, height, FTarget.epoch + 1};
    if (!ShortOfBuffers()) return;
  }
  FPosted.notify_all();
}

// The size of the pictures to come: the last post's, or the target's while producers follow it
// (and before the first post).
std::size_t TPostedFrames::PixelsPostsBring() const {
  const std::size_t last = static_cast<std::size_t>(FLastWidth) * static_cast<std::size_t>(FLastHeight);
  if (!FPostsFollowTarget) return last;
  return std::max(last, static_cast<std::size_t>(std::max(FTarget.width, 0)) * static_cast<std::size_t>(std::max(FTarget.height, 0)));
}

bool TPostedFrames::IsFree(const TBuffer& buffer) const { return buffer.holders == 0 && &buffer != FWaiting; }

// A free buffer too small for the pictures to come, or far larger than they need (a frame that
// was maximized once keeps no four screens' worth of buffers); none when every free one fits.
TPostedFrames::TBuffer* TPostedFrames::UnpreparedBuffer(std::size_t needed) const {
  for (const auto& buffer : FBuffers) {
    // A held buffer's pixels are its holder's alone: not even their size is read.
    if (!IsFree(*buffer)) continue;
    const std::size_t room = buffer->pixels.size();
    if (room < needed || room / 4 > needed) return buffer.get();
  }
  return nullptr;
}

bool TPostedFrames::ShortOfBuffers() const {
  return !FClosed && (FBuffers.size() < ReadyBuffers || UnpreparedBuffer(PixelsPostsBring()));
}

void TPostedFrames::PrepareBuffers() {
  while (true) {
    TBuffer* buffer = nullptr;
    std::size_t needed = 0;
    {
      const std::scoped_lock lock(FLock);
      if (FClosed) return;
      while (FBuffers.size() < ReadyBuffers) FBuffers.push_back(std::make_unique<TBuffer>());
      needed = PixelsPostsBring();
      buffer = UnpreparedBuffer(needed);
      if (!buffer) return;
      buffer->holders = 1;  // as a producer does: nobody else takes it meanwhile
    }
    // Made and written here, outside the lock: the zeros fault in every page now.
    std::vector<std::uint32_t> room(needed);
    std::swap(buffer->pixels, room);
    Release(*buffer);
  }
}

void TPostedFrames::Close() {
  {
    const std::scoped_lock lock(FLock);
    FClosed = true;
  }
  FPosted.notify_all();
}

bool TPostedFrames::Waiting() const {
  const std::scoped_lock lock(FLock);
  return FWaiting != nullptr;
}

void TPostedFrames::Woken() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto read = ::read(FWakeFd, &count, sizeof count);
  const std::scoped_lock lock(FLock);
  FWakePending = false;
}

bool TPostedFrames::ShownBefore() const {
  const std::scoped_lock lock(FLock);
  return FFrameShown != 0;
}

std::optional<TPostedFrames::TTaken> TPostedFrames::TakeNewest() {
  const std::scoped_lock lock(FLock);
  if (!FWaiting) return std::nullopt;
  TBuffer& buffer = *std::exchange(FWaiting, nullptr);
  ++buffer.holders;
  if (!std::exchange(buffer.counted, true)) ++FCounts.shown;
  FFrameShown = buffer.number;
  return TTaken{THeld(*this, buffer), std::exchange(FChanged, TArea{})};
}

std::optional<TPostedFrames::THeld> TPostedFrames::WaitForStalled(std::stop_token stop, TClock::duration longer) {
  const std::stop_callback wakeForStop(stop, [this] {
    const std::scoped_lock lock(FLock);
    FPosted.notify_all();
  });
  std::unique_lock lock(FLock);
  while (!stop.stop_requested()) {
    if (ShortOfBuffers()) return std::nullopt;
    const bool unseen = FWaiting && FWaiting->number > FPresenterShown;
    const TClock::time_point now = TClock::now();
    if (unseen && now - FWaitingSince >= longer) {
      TBuffer& buffer = *FWaiting;
      ++buffer.holders;
      if (!std::exchange(buffer.counted, true)) ++FCounts.shown;
      FPresenterShown = buffer.number;
      return THeld(*this, buffer);
    }
    // No post wakes this thread: the thread a post wakes tends to run first on the poster's
    // processor, which made posts take up to milliseconds. It looks on a clock of its own: every
    // half wait while posts come (a picture is shown at most that late), seldom after a quiet
    // spell. Buffers to prepare and the stop wake it.
    if (unseen)
      FPosted.wait_until(lock, FWaitingSince + longer);
    else
      FPosted.wait_until(lock, now + (now - FLastPost < PostsStillComing ? longer / 2 : LookWhenQuiet));
  }
  return std::nullopt;
}

bool TPostedFrames::ShownByFrame(std::uint64_t number) const {
  const std::scoped_lock lock(FLock);
  return FFrameShown >= number;
}
