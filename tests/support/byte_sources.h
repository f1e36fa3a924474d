#pragma once
// Files that misbehave as a failing disk or a stalled network file system does, without either:
// the loader is made to read every file it opens through a test's source (picture/picture_hook.h).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "picture/byte_source.h"
#include "picture/picture_hook.h"

namespace testsupport {

// Every file the loader opens while the object lives is read through what `wrap` makes of it.
class FileSourceHook {
 public:
  using Wrap = std::function<std::unique_ptr<sdl::TByteSource>(std::unique_ptr<sdl::TByteSource> file)>;
  explicit FileSourceHook(Wrap wrap) {
    Current() = std::move(wrap);
    sdl::seam::SetFileSource([](std::unique_ptr<sdl::TByteSource> file) { return Current()(std::move(file)); });
  }
  ~FileSourceHook() {
    sdl::seam::SetFileSource(nullptr);
    Current() = nullptr;
  }
  FileSourceHook(const FileSourceHook&) = delete;
  FileSourceHook& operator=(const FileSourceHook&) = delete;

 private:
  static Wrap& Current() {
    static Wrap wrap;
    return wrap;
  }
};

// A file whose every read of a byte from `from` up to `to` fails with the system's `error`.
class FailingSource final : public sdl::TByteSource {
 public:
  FailingSource(std::unique_ptr<sdl::TByteSource> file, std::uint64_t from, std::uint64_t to, int error)
      : FFile(std::move(file)), FFrom(from), FTo(to), FError(error) {}
  std::uint64_t Size() const override { return FFile->Size(); }
  sdl::TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override {
    if (at < FTo && at + into.size() > FFrom) return {sdl::TRead::Failed, FError};
    return FFile->Read(at, into);
  }
  void Forget() override { FFile->Forget(); }

 private:
  std::unique_ptr<sdl::TByteSource> FFile;
  std::uint64_t FFrom, FTo;
  int FError;
};

// Where reads wait until the test lets them go on; it knows how many wait, and whether the
// sources that use it are all gone.
class ReadGate {
 public:
  void Wait() {
    std::unique_lock lock(FLock);
    ++FWaiting;
    FChanged.wait(lock, [&] { return FOpen; });
    --FWaiting;
  }
  void Open() {
    const std::lock_guard lock(FLock);
    FOpen = true;
    FChanged.notify_all();
  }
  // Opens the gate after `time` unless it was opened before.
  template <class Duration>
  void OpenAfter(Duration time) {
    std::unique_lock lock(FLock);
    FChanged.wait_for(lock, time, [&] { return FOpen; });
    FOpen = true;
    FChanged.notify_all();
  }
  int Waiting() {
    const std::lock_guard lock(FLock);
    return FWaiting;
  }
  int Sources() {
    const std::lock_guard lock(FLock);
    return FSources;
  }
  void SourceMade(int change) {
    const std::lock_guard lock(FLock);
    FSources += change;
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FOpen = false;
  int FWaiting = 0;
  int FSources = 0;
};

// A file whose reads reaching byte `from` wait at the gate, as reads of a stalled file system
// do: no signal or cancel ends them.
class BlockingSource final : public sdl::TByteSource {
 public:
  BlockingSource(std::unique_ptr<sdl::TByteSource> file, std::uint64_t from, std::shared_ptr<ReadGate> gate)
      : FFile(std::move(file)), FFrom(from), FGate(std::move(gate)) {
    FGate->SourceMade(+1);
  }
  ~BlockingSource() override { FGate->SourceMade(-1); }
  std::uint64_t Size() const override { return FFile->Size(); }
  sdl::TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override {
    if (at + into.size() > FFrom) FGate->Wait();
    return FFile->Read(at, into);
  }
  void Forget() override { FFile->Forget(); }

 private:
  std::unique_ptr<sdl::TByteSource> FFile;
  std::uint64_t FFrom;
  std::shared_ptr<ReadGate> FGate;
};

}  // namespace testsupport
