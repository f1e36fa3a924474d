// The picture loader against real files: the system's reasons, cancelled loads, damaged files,
// memory running out and budgets.
#include <gtest/gtest.h>

#include <QProcess>
#include <SDL.h>
#include <zlib.h>

#include "picture/picture_loader.h"
#include "support/hostile_png_files.h"
#include "support/peak_memory.h"
#include "support/png_files.h"

#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// What the loader says about files the file dialog would not even let a user choose.
TEST(ImageLoader, ReportsFilesItCannotReadWithTheSystemsReason) {
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string missing = std::string(folder) + "/missing.png";
  EXPECT_EQ(sdl::IMG_Load(folder), nullptr);
  EXPECT_EQ(std::string(sdl::IMG_GetError()), std::string("Couldn't read ") + folder + ": Is a directory");
  EXPECT_EQ(sdl::IMG_Load(missing.c_str()), nullptr);
  EXPECT_EQ(std::string(sdl::IMG_GetError()), "Couldn't open " + missing + ": No such file or directory");
  rmdir(folder);
}

// Bytes read by position that set the cancel flag once a read reaches `from`, as closing the
// window does while a load runs, and count the reads that follow.
class CancellingSource final : public sdl::TByteSource {
 public:
  CancellingSource(const std::string& bytes, std::uint64_t from, std::atomic<bool>& cancel)
      : FBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}), FFrom(from), FCancel(cancel) {}
  std::uint64_t Size() const override { return FBytes.Size(); }
  sdl::TRead Read(std::uint64_t at, std::span<std::uint8_t> into) override {
    if (FCancel) ++FReadsAfter;
    if (at + into.size() > FFrom) FCancel = true;
    return FBytes.Read(at, into);
  }
  int ReadsAfter() const { return FReadsAfter; }

 private:
  sdl::TMemorySource FBytes;
  std::uint64_t FFrom;
  std::atomic<bool>& FCancel;
  int FReadsAfter = 0;
};

// A load stops at its next read once cancelled, wherever it is: walking the chunks, reading the
// header, decoding rows, or passing over the chunks after the pixels.
TEST(ImageLoader, ACancelledLoadStopsAtItsNextRead) {
  namespace hostile = testsupport::hostile;
  constexpr std::uint32_t Side = 64;
  const std::string texts = [] {
    std::string many;
    for (int i = 0; i < 200; ++i) many += hostile::Chunk("tEXt", std::string("a\0b", 3));
    return many;
  }();
  std::string rows;
  for (std::uint32_t y = 0; y < Side; ++y) rows += '\0' + std::string(Side, static_cast<char>(y));
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
  packed.resize(packedSize);
  const std::string head = std::string("\x89PNG\r\n\x1a\n", 8) +
                           hostile::Chunk("IHDR", hostile::Be32(Side) + hostile::Be32(Side) + std::string{8, 0, 0, 0, 0});
  // The pixels in two data chunks, so that rows are decoded between reads.
  const std::string data = hostile::Chunk("IDAT", packed.substr(0, packed.size() / 2)) +
                           hostile::Chunk("IDAT", packed.substr(packed.size() / 2));
  const std::string file = head + texts + data + texts + hostile::Chunk("IEND", "");
  std::atomic<bool> untouched = false;
  CancellingSource whole(file, file.size() + 1, untouched);
  const auto approved = sdl::CheckPngChunks(whole, &untouched);
  ASSERT_TRUE(approved) << sdl::Describe(approved.Failure());
  ASSERT_TRUE(sdl::DecodePng(whole, *approved, sdl::TDecodeControl{&untouched})) << "the file loads when nothing cancels it";
  const std::pair<const char*, std::uint64_t> stages[] = {
      {"the header", head.size() - 4},
      {"the chunks before the pixels", head.size() + texts.size() / 2},
      {"the pixels", head.size() + texts.size() + data.size() / 2},
      {"the chunks after the pixels", head.size() + texts.size() + data.size() + texts.size() / 2},
  };
  for (const auto& [stage, from] : stages) {
    std::atomic<bool> walkCancel = false;
    CancellingSource walked(file, from, walkCancel);
    const auto walk = sdl::CheckPngChunks(walked, &walkCancel);
    ASSERT_FALSE(walk) << stage;
    EXPECT_EQ(sdl::Describe(walk.Failure()), "the load was cancelled") << "walking " << stage;
    EXPECT_LE(walked.ReadsAfter(), 1) << "walking " << stage;

    std::atomic<bool> decodeCancel = false;
    CancellingSource decoded(file, from, decodeCancel);
    const auto picture = sdl::DecodePng(decoded, *approved, sdl::TDecodeControl{&decodeCancel});
    ASSERT_FALSE(picture) << "decoding " << stage;
    EXPECT_EQ(sdl::Describe(picture.Failure()), "the load was cancelled") << "decoding " << stage;
    EXPECT_LE(decoded.ReadsAfter(), 1) << "decoding " << stage;
  }
}

TEST(ImageLoader, FindsChunksRunningPastTheEndAndAMissingEnd) {
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto chunk = [](const char* type, std::uint32_t length, std::size_t present) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                                    static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), type, type + 4);
    bytes.resize(bytes.size() + present + 4);  // data and checksum
    return bytes;
  };
  const auto file = [&](std::initializer_list<std::vector<std::uint8_t>> chunks) {
    std::vector<std::uint8_t> bytes = signature;
    for (const auto& c : chunks) bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
  };
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> damage;
  };
  const Case cases[] = {
      {file({chunk("IHDR", 13, 13), chunk("IEND", 0, 0)}), std::nullopt},
      {file({chunk("IHDR", 13, 13), chunk("tEXt", 0x3fffffff, 5)}),
       "PNG chunk tEXt declares 1073741823 bytes but only 9 remain in the file"},
      {file({chunk("IHDR", 13, 13), chunk("IDAT", 0xffffffff, 100)}),
       "PNG chunk IDAT declares 4294967295 bytes but only 104 remain in the file"},
      {file({chunk("IHDR", 13, 13)}), "PNG file ends before its IEND chunk"},
      {signature, "PNG file ends before its IEND chunk"},
      {file({chunk("IHDR", 13, 13), {0, 0, 0}}), "PNG file ends inside a chunk header"},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::FindPngDamage(c.bytes), c.damage);
}

}  // namespace

namespace {

// SDL's allocations of more than `Limit` bytes fail while an object lives, as they do when
// memory runs out. SDL's own functions are the C library's, so blocks cross over freely.
class ScarceMemory {
 public:
  static constexpr std::size_t Limit = 16u << 20;
  ScarceMemory() { SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, std::free); }
  ~ScarceMemory() { SDL_SetMemoryFunctions(std::malloc, std::calloc, std::realloc, std::free); }

 private:
  static void* Malloc(std::size_t size) { return size > Limit ? nullptr : std::malloc(size); }
  static void* Calloc(std::size_t count, std::size_t size) { return count * size > Limit ? nullptr : std::calloc(count, size); }
  static void* Realloc(void* block, std::size_t size) { return size > Limit ? nullptr : std::realloc(block, size); }
};

TEST(ImageLoader, RunningOutOfMemoryIsReportedWithEverythingFreed) {
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = testsupport::WritePng(std::string(folder) + "/big.png", {.width = 4000, .height = 4000});
  {
    const ScarceMemory scarce;
    const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
    EXPECT_EQ(picture.surface, nullptr);
    EXPECT_EQ(picture.error, "not enough memory for the picture of 4000 x 4000 pixels");
  }
  EXPECT_NE(sdl::LoadPicture(path.c_str()).surface, nullptr) << "with memory, it loads";
  std::remove(path.c_str());
  rmdir(folder);
}

// A load cancelled right after the picture's memory is allocated (as closing the window does)
// stops before decoding, and that memory was never written: untouched, it cost nothing.
TEST(ImageLoader, ALoadCancelledRightAfterItsAllocationCostsNoMemory) {
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = testsupport::WritePng(std::string(folder) + "/big.png", {.width = 16000, .height = 16000});
  static std::atomic<bool> cancel = false;
  static bool rowsDecoded = false;
  SDL_malloc_func sdlMalloc = nullptr;
  SDL_calloc_func sdlCalloc = nullptr;
  SDL_realloc_func sdlRealloc = nullptr;
  SDL_free_func sdlFree = nullptr;
  SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  SDL_SetMemoryFunctions(
      [](std::size_t size) {
        if (size >= 16000u * 16000 * 4) cancel = true;  // the picture's pixels
        return std::malloc(size);
      },
      sdlCalloc, sdlRealloc, sdlFree);
  sdl::TDecodeControl control;
  control.cancel = &cancel;
  control.progress = [](std::uint64_t, std::uint64_t) { rowsDecoded = true; };
  testsupport::ResetPeakMemory();
  const long before = testsupport::PeakMemoryKiB();
  const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str(), {}, control);
  const long grown = testsupport::PeakMemoryKiB() - before;
  SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
  EXPECT_TRUE(cancel) << "the pixels were allocated";
  EXPECT_EQ(picture.error, "the load was cancelled");
  EXPECT_FALSE(rowsDecoded);
#ifndef SDLFRAME_SANITIZE  // AddressSanitizer writes the shadow of the memory it hands out and takes back
  EXPECT_LT(grown, 64 * 1024) << "KiB";
#endif
  std::remove(path.c_str());
  rmdir(folder);
}

// libpng's and zlib's own allocations failing are reported as memory, whatever words they use
// ("Out of memory" from libpng, "insufficient memory" from zlib), not as a damaged file.
class FailingAllocations {
 public:
  explicit FailingAllocations(bool (*fails)(std::size_t)) {
    failsFor = fails;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, std::free);
  }
  ~FailingAllocations() { SDL_SetMemoryFunctions(std::malloc, std::calloc, std::realloc, std::free); }

 private:
  static inline bool (*failsFor)(std::size_t) = nullptr;
  static void* Malloc(std::size_t size) { return failsFor(size) ? nullptr : std::malloc(size); }
  static void* Calloc(std::size_t count, std::size_t size) { return failsFor(count * size) ? nullptr : std::calloc(count, size); }
  static void* Realloc(void* block, std::size_t size) { return failsFor(size) ? nullptr : std::realloc(block, size); }
};

TEST(ImageLoader, TheDecodersOwnMemoryFailuresAreReportedAsMemory) {
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  struct Case {
    const char* what;
    testsupport::PngSpec picture;
    bool (*fails)(std::size_t);
  };
  const Case cases[] = {
      // libpng's row buffers of a little more than 24 MB fail, not the picture's pixels of exactly 24 MB.
      {"libpng's rows", {.width = 6'000'000, .height = 1, .bitDepth = 8},
       [](std::size_t size) { return size > (16u << 20) && size != 6'000'000u * 4; }},
      {"zlib's window", {.width = 100, .height = 100, .bitDepth = 8}, [](std::size_t size) { return size == 32768; }},
  };
  for (const Case& c : cases) {
    const std::string path = testsupport::WritePng(std::string(folder) + "/picture.png", c.picture);
    {
      const FailingAllocations failing(c.fails);
      const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
      EXPECT_EQ(picture.surface, nullptr) << c.what;
      EXPECT_EQ(picture.error, "not enough memory for decoding the PNG file") << c.what;
    }
    EXPECT_NE(sdl::LoadPicture(path.c_str()).surface, nullptr) << c.what << ": with memory, it loads";
    std::remove(path.c_str());
  }
  rmdir(folder);
}

// The refusal names the budget's own limit, as a square's sides when it is one.
TEST(ImageLoader, ATooLargePictureIsRefusedWithTheBudgetsOwnLimit) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {std::uint64_t{1} << 28, "the picture is 20000 x 20000 pixels; the largest this program draws has 268435456 pixels (16384 x 16384)"},
      {std::uint64_t{1} << 22, "the picture is 20000 x 20000 pixels; the largest this program draws has 4194304 pixels (2048 x 2048)"},
      {5'000'000, "the picture is 20000 x 20000 pixels; the largest this program draws has 5000000 pixels"},
  };
  for (const auto& [pixels, reason] : cases) {
    sdl::TPictureBudget budget;
    budget.maxPixels = pixels;
    EXPECT_EQ(budget.Refuses(20000, 20000), reason);
  }
}

// A picture past libpng's own limit of 2^24 pixels a side is too large, said as the budget says
// it, not damaged; one at the limit loads.
TEST(ImageLoader, APicturePastTheDecodersSideLimitIsTooLarge) {
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string wide = testsupport::WritePng(std::string(folder) + "/wide.png", {.width = 16'777'217, .height = 1});
  EXPECT_EQ(sdl::LoadPicture(wide.c_str()).error,
            "the picture is 16777217 x 1 pixels; the largest this program draws is 16777216 x 16777216");
  const std::string widest = testsupport::WritePng(std::string(folder) + "/widest.png", {.width = 16'777'216, .height = 1});
  const sdl::TLoadedPicture loaded = sdl::LoadPicture(widest.c_str());
  ASSERT_NE(loaded.surface, nullptr) << loaded.error;
  EXPECT_EQ(loaded.surface->w, 16'777'216);
  std::remove(wide.c_str());
  std::remove(widest.c_str());
  rmdir(folder);
}

TEST(ImageLoader, InACappedAddressSpaceALoadIsRefusedNotFatal) {
#ifdef SDLFRAME_SANITIZE
  GTEST_SKIP() << "the sanitizers reserve more address space than any cap allows";
#endif
  char folder[] = "/tmp/loaderXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = testsupport::WritePng(std::string(folder) + "/big.png", {.width = 12000, .height = 12000});
  QProcess probe;
  probe.start(LOAD_PROBE_PATH, {"200", QString::fromStdString(path)});  // 576 MB of pixels in 200 MB
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 0);
  EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "refused: not enough memory for the picture of 12000 x 12000 pixels\n");
  probe.start(LOAD_PROBE_PATH, {"1000", QString::fromStdString(path)});
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "loaded 12000 x 12000\n");
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace
