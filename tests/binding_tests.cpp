// The SDL layer against real SDL 2: driver lookup, texture ids, the seam.
#include <gtest/gtest.h>

#include <QProcess>
#include <SDL.h>

#include "binding/alpha_blend.h"
#include "binding/sdl.h"
#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "picture/picture_loader.h"
#include "support/sdl_seam.h"
#include "support/hostile_png_files.h"
#include "support/peak_memory.h"
#include "support/png_files.h"
#include "support/surfaces.h"

#include <cstring>
#include <optional>
#include <random>
#include <unistd.h>

using sdl::EBadHandle;
using sdl::TSdlRendererInfo;
using sdl::TSdlTexture;
using sdl::TSdlWindowId;
namespace seam = sdl::seam;

namespace {

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sdl::SDL_InitSubSystem(sdl::SDL_VIDEO_SUBSYSTEM), 0) << sdl::SDL_GetError(); }
  void TearDown() override { seam::Reset(); }

  // A real SDL window with a software renderer, named by its id.
  TSdlWindowId MakeWindowWithRenderer(int width = 64, int height = 48) {
    SDL_Window* const window = ::SDL_CreateWindow("binding", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    EXPECT_NE(window, nullptr) << sdl::SDL_GetError();
    const TSdlWindowId id = ::SDL_GetWindowID(window);
    EXPECT_EQ(sdl::SDL_CreateRenderer(id, sdl::FindRenderDriver("software"), 0), 0) << sdl::SDL_GetError();
    return id;
  }
};

TEST_F(BindingTest, FindRenderDriverMatchesRealNamesExactly) {
  const int software = sdl::FindRenderDriver("software");
  ASSERT_GE(software, 0);
  TSdlRendererInfo info;
  ASSERT_EQ(sdl::SDL_GetRenderDriverInfo(software, &info), 0);
  EXPECT_STREQ(info.name, "software");

  EXPECT_GE(sdl::FindRenderDriver("opengl"), 0);
  EXPECT_EQ(sdl::FindRenderDriver("OpenGL"), -1) << "the comparison is case-sensitive";
  EXPECT_EQ(sdl::FindRenderDriver("opengl "), -1) << "the whole name must match";
  EXPECT_EQ(sdl::FindRenderDriver(""), -1);
  EXPECT_EQ(sdl::FindRenderDriver("d3d"), -1);
  EXPECT_EQ(sdl::FindRenderDriver("gdi"), -1);
}

TEST_F(BindingTest, FindRenderDriverOverAMadeUpDriverList) {
  struct Case {
    std::vector<const char*> drivers;
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {{"opengl", "software", "software"}, "software", 1},  // duplicates: the lower index
      {{"opengl", nullptr, "software"}, "", 1},             // a missing name is the empty name
      {{"opengl", nullptr, "software"}, "software", 2},
      {{}, "software", -1},                                  // no drivers at all
      {{"opengl"}, "software", -1},
  };
  for (const Case& c : cases) {
    seam::FakeRenderDrivers(c.drivers);
    EXPECT_EQ(sdl::FindRenderDriver(c.name), c.expected) << "looking up \"" << c.name << "\"";
  }
}

TEST_F(BindingTest, SelectRendererFailsForAWindowWithoutRendererAndClearsTheCurrentOne) {
  const TSdlWindowId withRenderer = MakeWindowWithRenderer();
  SDL_Window* const bare = ::SDL_CreateWindow("bare", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
  ASSERT_EQ(sdl::SDL_SelectRenderer(withRenderer), 0);
  EXPECT_EQ(sdl::SDL_SelectRenderer(::SDL_GetWindowID(bare)), -1);
  EXPECT_EQ(sdl::SDL_SelectRenderer(0), -1);
  EXPECT_NE(sdl::SDL_SetRenderDrawColor(1, 2, 3, 255), 0) << "nothing may draw on the last renderer by accident";
  ::SDL_DestroyWindow(bare);
  sdl::SDL_DestroyWindow(withRenderer);
}

TEST_F(BindingTest, DrawRectFillsTheRectangleReadAsOriginAndSize) {
  const TSdlWindowId window = MakeWindowWithRenderer();
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  ASSERT_EQ(sdl::SDL_SetRenderDrawColor(0, 0, 0, 255), 0);
  ASSERT_EQ(sdl::SDL_RenderDrawRect(nullptr), 0);
  const TRect region{10, 20, 30, 15};  // x 10, y 20, 30 wide, 15 high
  ASSERT_EQ(sdl::SDL_SetRenderDrawColor(255, 0, 0, 255), 0);
  ASSERT_EQ(sdl::SDL_RenderDrawRect(&region), 0);
  const auto pixels = sdl::ReadPixels(TRect{0, 0, 64, 48});
  ASSERT_EQ(pixels.size(), 64u * 48u);
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 64 + x)] & 0xffffffu; };
  EXPECT_EQ(at(10, 20), 0xff0000u);
  EXPECT_EQ(at(39, 34), 0xff0000u);
  EXPECT_EQ(at(40, 34), 0u);
  EXPECT_EQ(at(39, 35), 0u);
  EXPECT_EQ(at(9, 20), 0u);
  sdl::SDL_DestroyWindow(window);
}

TEST_F(BindingTest, TexturesOfADestroyedRendererNoLongerNameAnything) {
  const TSdlWindowId window = MakeWindowWithRenderer();
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  SDL_Surface* const surface = ::SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  TSdlTexture texture = TSdlTexture::Create(0, surface);
  ::SDL_FreeSurface(surface);
  EXPECT_FALSE(texture.IsEmpty());
  EXPECT_EQ(sdl::SDL_RenderCopy(texture, nullptr, nullptr), 0);

  sdl::SDL_DestroyRenderer(window);
  ASSERT_EQ(sdl::SDL_CreateRenderer(window, sdl::FindRenderDriver("software"), 0), 0);
  EXPECT_EQ(sdl::SDL_SelectRenderer(window), 0);
  EXPECT_NE(sdl::SDL_RenderCopy(texture, nullptr, nullptr), 0);
  EXPECT_STREQ(sdl::SDL_GetError(), "Invalid texture");
  texture.Free();  // a stale id is forgotten without touching SDL
  EXPECT_TRUE(texture.IsEmpty());
  sdl::SDL_DestroyWindow(window);
}

TEST_F(BindingTest, FreeDestroysOnceAndCopiesNameTheSameTexture) {
  const TSdlWindowId window = MakeWindowWithRenderer();
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  TSdlTexture texture = TSdlTexture::Create(0, sdl::TEXTUREACCESS_STREAMING, 8, 8);
  ASSERT_FALSE(texture.IsEmpty());
  TSdlTexture copy = texture;
  EXPECT_EQ(copy, texture);
  texture.Free();
  texture.Free();  // second time: nothing
  EXPECT_TRUE(texture.IsEmpty());
  EXPECT_NE(sdl::SDL_RenderCopy(copy, nullptr, nullptr), 0) << "the copy named the texture that is gone";
  TSdlTexture none;
  none.Free();
  EXPECT_TRUE(none.IsEmpty());
  sdl::SDL_DestroyWindow(window);
}

TEST_F(BindingTest, CreateFromSurfaceRaisesWithSdlsTextAndTheSeamFailsOneCall) {
  const TSdlWindowId window = MakeWindowWithRenderer();
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  try {
    TSdlTexture::Create(0, nullptr);
    FAIL() << "no surface must raise";
  } catch (const EBadHandle& e) {
    EXPECT_STREQ(e.what(), "Parameter 'surface' is invalid");
  }
  SDL_Surface* const surface = ::SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  seam::FailOnce(seam::Call::CreateTextureFromSurface, "refused by the test");
  EXPECT_THROW(
      {
        try {
          TSdlTexture::Create(0, surface);
        } catch (const EBadHandle& e) {
          EXPECT_STREQ(e.what(), "refused by the test");
          throw;
        }
      },
      EBadHandle);
  TSdlTexture second = TSdlTexture::Create(0, surface);  // only one call failed
  EXPECT_FALSE(second.IsEmpty());
  second.Free();
  ::SDL_FreeSurface(surface);
  sdl::SDL_DestroyWindow(window);
}


// A picture whose rows run through transparent, opaque and partly transparent stretches of random
// lengths, some long enough to fill whole groups of pixels blended together, in random colours.
testsupport::Surface RandomAlphaPicture(int width, int height, std::uint32_t seed) {
  testsupport::Surface picture(::SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    auto* const row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < width;) {
      const std::uint32_t kind = random() % 3;
      for (int end = std::min(width, x + 1 + static_cast<int>(random() % 20)); x < end; ++x) {
        const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        row[x] = alpha << 24 | (random() & 0xffffffu);
      }
    }
  }
  return picture;
}

TEST(AlphaBlend, RowsBlendToTheBitAsSdlsBlitOnWindowPixelsWithAndWithoutAlpha) {
  const auto picture = RandomAlphaPicture(71, 9, 18);
  ::SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
  std::mt19937 random(3);
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    testsupport::Surface bySdl(::SDL_CreateRGBSurfaceWithFormat(0, 71, 9, 32, format));
    auto* const sdlPixels = static_cast<std::uint32_t*>(bySdl->pixels);
    ASSERT_EQ(bySdl->pitch, 71 * 4);
    for (int i = 0; i < 71 * 9; ++i) sdlPixels[i] = random();  // the byte SDL ignores too
    std::vector<std::uint32_t> ours(sdlPixels, sdlPixels + 71 * 9);
    // Stretches of every length a group of pixels leaves over at its end, at odd places.
    for (const auto& [from, count] : {std::pair{0, 71}, {3, 1}, {5, 7}, {1, 8}, {9, 16}, {2, 33}, {40, 31}}) {
      SDL_Rect part{from, 0, count, 9}, at{from, 0, 0, 0};
      ASSERT_EQ(::SDL_BlitSurface(picture.get(), &part, bySdl.get(), &at), 0);
      for (int y = 0; y < 9; ++y)
        sdl::BlendRow(static_cast<const std::uint32_t*>(picture->pixels) + y * 71 + from, ours.data() + y * 71 + from,
                      count);
    }
    for (int i = 0; i < 71 * 9; ++i)
      ASSERT_EQ(ours[static_cast<std::size_t>(i)], sdlPixels[i])
          << SDL_GetPixelFormatName(format) << ", pixel " << i % 71 << "," << i / 71 << " of source "
          << std::hex << static_cast<const std::uint32_t*>(picture->pixels)[i];
  }
}

// The layer draws a picture scaled and blended on a software renderer through a scaled copy it
// blends itself: the window takes exactly the pixels of SDL's own two steps, scaling into a
// texture of the drawn size and blending that, wherever the copy is clipped.
TEST_F(BindingTest, APictureDrawnScaledAndBlendedTakesSdlsPixelsWhereverItIsClipped) {
  constexpr int Width = 97, Height = 61;
  const auto picture = RandomAlphaPicture(50, 40, 7);
  const TSdlWindowId window = MakeWindowWithRenderer(Width, Height);
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  TSdlTexture texture = TSdlTexture::Create(0, picture.get());
  SDL_Renderer* const ours = ::SDL_GetRenderer(::SDL_GetWindowFromID(window));
  SDL_Window* const referenceWindow = ::SDL_CreateWindow("reference", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
  SDL_Renderer* const reference = ::SDL_CreateRenderer(referenceWindow, sdl::FindRenderDriver("software"), 0);
  ASSERT_NE(reference, nullptr) << SDL_GetError();
  SDL_Texture* const referencePicture = ::SDL_CreateTextureFromSurface(reference, picture.get());
  ::SDL_SetTextureBlendMode(referencePicture, SDL_BLENDMODE_NONE);

  struct Case {
    const char* what;
    std::optional<SDL_Rect> part, area, clip, viewport;
  };
  const Case cases[] = {
      {"over the whole window", {}, {}, {}, {}},
      {"a part into an area inside", SDL_Rect{3, 2, 30, 20}, SDL_Rect{5, 7, 61, 37}, {}, {}},
      {"past the right and bottom edges", {}, SDL_Rect{70, 40, 50, 33}, {}, {}},
      {"past the left and top edges", {}, SDL_Rect{-13, -9, 45, 30}, {}, {}},
      {"past every edge", {}, SDL_Rect{-20, -17, 140, 100}, {}, {}},
      {"within a clip rectangle", {}, SDL_Rect{0, 0, 80, 50}, SDL_Rect{10, 5, 41, 30}, {}},
      {"in a viewport, partly outside it", {}, SDL_Rect{-4, 3, 50, 45}, {}, SDL_Rect{8, 6, 70, 40}},
      {"in a viewport with a clip rectangle", {}, SDL_Rect{0, 0, 60, 35}, SDL_Rect{5, 5, 30, 20}, SDL_Rect{8, 6, 70, 40}},
  };
  const auto optional = [](const std::optional<SDL_Rect>& rect) { return rect ? &*rect : nullptr; };
  for (const Case& c : cases) {
    const SDL_Rect drawn = c.area.value_or(SDL_Rect{0, 0, Width, Height});
    SDL_Texture* const scaled = ::SDL_CreateTexture(reference, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawn.w, drawn.h);
    ::SDL_SetRenderTarget(reference, scaled);
    ::SDL_RenderCopy(reference, referencePicture, optional(c.part), nullptr);
    ::SDL_SetRenderTarget(reference, nullptr);
    ::SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);

    std::vector<std::uint32_t> pixels[2];
    for (SDL_Renderer* const renderer : {ours, reference}) {
      ::SDL_RenderSetViewport(renderer, optional(c.viewport));
      ::SDL_RenderSetClipRect(renderer, optional(c.clip));
      ::SDL_SetRenderDrawColor(renderer, 40, 160, 220, 255);
      ::SDL_RenderClear(renderer);
      // Twice: the second time over what the first blended, from the copy the first kept.
      for (int time = 0; time < 2; ++time) {
        if (renderer == ours) {
          const TRect part = c.part ? TRect{c.part->x, c.part->y, c.part->w, c.part->h} : TRect{};
          const TRect area{drawn.x, drawn.y, drawn.w, drawn.h};
          ASSERT_EQ(sdl::SDL_RenderCopy(texture, c.part ? &part : nullptr, c.area ? &area : nullptr), 0) << c.what;
        } else {
          ASSERT_EQ(::SDL_RenderCopy(reference, scaled, nullptr, optional(c.area)), 0) << c.what;
        }
      }
      ::SDL_RenderSetViewport(renderer, nullptr);
      ::SDL_RenderSetClipRect(renderer, nullptr);
      auto& read = pixels[renderer == ours ? 0 : 1];
      read.resize(Width * Height);
      ASSERT_EQ(::SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), Width * 4), 0);
    }
    ::SDL_DestroyTexture(scaled);
    int differ = 0, firstAt = -1;
    for (int i = 0; i < Width * Height; ++i)
      if (pixels[0][static_cast<std::size_t>(i)] != pixels[1][static_cast<std::size_t>(i)] && differ++ == 0) firstAt = i;
    EXPECT_EQ(differ, 0) << c.what << ": first at " << firstAt % Width << "," << firstAt / Width;
  }
  ::SDL_DestroyWindow(referenceWindow);
  sdl::SDL_DestroyWindow(window);
}

}  // namespace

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
