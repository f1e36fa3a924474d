// Project1 with every picture file read as from a stalled network file system: a read past the
// first kilobyte never returns. Prints "stalled" once a read waits: for tests of closing the
// program while a load cannot go on.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "Unit1.h"
#include "picture/byte_source.h"
#include "picture/picture_hook.h"
#include "toolkit/application.h"

namespace {

class StalledSource final : public sdl::TByteSource {
 public:
  explicit StalledSource(std::unique_ptr<sdl::TByteSource> file) : FFile(std::move(file)) {}
  std::uint64_t Size() const override { return FFile->Size(); }
  sdl::TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override {
    if (at + into.size() > 1024) {
      std::printf("stalled\n");
      std::fflush(stdout);
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return FFile->Read(at, into);
  }

 private:
  std::unique_ptr<sdl::TByteSource> FFile;
};

}  // namespace

int main(int argc, char** argv) {
  sdl::seam::SetFileSource([](std::unique_ptr<sdl::TByteSource> file) -> std::unique_ptr<sdl::TByteSource> {
    return std::make_unique<StalledSource>(std::move(file));
  });
  tk::TApplication application(argc, argv);
  application.Initialize();
  TForm1 form1;
  return application.Run(form1);
}
