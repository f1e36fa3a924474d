// The SDL layer against real SDL 2: driver lookup, texture ids, the seam. The picture loader's are
// picture_loader_tests.cpp.
#include <gtest/gtest.h>

#include <SDL.h>

#include "binding/drawing/alpha_blend.h"
#include "binding/sdl.h"
#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "support/sdl_seam.h"
#include "support/surfaces.h"

#include <cstring>
#include <optional>
#include <random>

using sdl::EBadHandle;
using sdl::TSdlRendererInfo;
using sdl::TSdlTexture;
using sdl::TSdlWindowId;
namespace seam = sdl::seam;

namespace {

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sdl::SDL_InitSubSystem(sdl::SDL_VIDEO_SUBSYSTEM), 0) << sdl::SDL_GetError(); }
  // Runs after a failed ASSERT as well, so faked drivers or an unused failure do not outlast the
  // test.
  void TearDown() override { seam.Reset(); }

  seam::TSdlSeam seam;

  // A real SDL window with a software renderer, named by its id.
  TSdlWindowId MakeWindowWithRenderer(int width = 64, int height = 48) {
    // The window comes from SDL itself (the :: functions) and is named to the layer by its id. It
    // stays hidden, and the driver is looked up by name because its index depends on how SDL was
    // built.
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
  // Neither is a name SDL 2 gives a driver: its Direct3D ones start with "direct3d".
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
    seam.FakeRenderDrivers(c.drivers);
    EXPECT_EQ(sdl::FindRenderDriver(c.name), c.expected) << "looking up \"" << c.name << "\"";
  }
}

TEST_F(BindingTest, SelectRendererFailsForAWindowWithoutRendererAndClearsTheCurrentOne) {
  const TSdlWindowId withRenderer = MakeWindowWithRenderer();
  SDL_Window* const bare = ::SDL_CreateWindow("bare", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
  // A working renderer is selected first, so that the failing selections have something to clear;
  // the drawing call below must then fail.
  ASSERT_EQ(sdl::SDL_SelectRenderer(withRenderer), 0);
  EXPECT_EQ(sdl::SDL_SelectRenderer(::SDL_GetWindowID(bare)), -1);
  // SDL numbers windows from 1, so 0 names none.
  EXPECT_EQ(sdl::SDL_SelectRenderer(0), -1);
  EXPECT_NE(sdl::SDL_SetRenderDrawColor(1, 2, 3, 255), 0) << "nothing may draw on the last renderer by accident";
  ::SDL_DestroyWindow(bare);
  sdl::SDL_DestroyWindow(withRenderer);
}

TEST_F(BindingTest, DrawRectFillsTheRectangleReadAsOriginAndSize) {
  const TSdlWindowId window = MakeWindowWithRenderer();
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  ASSERT_EQ(sdl::SDL_SetRenderDrawColor(0, 0, 0, 255), 0);
  // A null rectangle paints the whole target, here black, so pixels outside the red one read as 0.
  ASSERT_EQ(sdl::SDL_RenderDrawRect(nullptr), 0);
  // Origin and size fill columns 10 to 39 and rows 20 to 34. The checks take the first and last
  // pixel inside and neighbours just outside at the right, bottom and left; 30 and 15 read as
  // right and bottom edges would put the bottom above the top.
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
  // SDL copies the pixels into the texture, so the surface can go right after.
  TSdlTexture texture = TSdlTexture::Create(0, surface);
  ::SDL_FreeSurface(surface);
  EXPECT_FALSE(texture.IsEmpty());
  EXPECT_EQ(sdl::SDL_RenderCopy(texture, nullptr, nullptr), 0);

  sdl::SDL_DestroyRenderer(window);
  // With a new renderer on the same window selected, the copy below can fail only because of the
  // texture, which went with the old renderer.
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
  seam.FailOnce(seam::Call::CreateTextureFromSurface, "refused by the test");
  // The inner handler checks the text and throws on, so that EXPECT_THROW can check the type too.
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
  // A fixed seed and plain remainders, instead of a standard distribution, give the same picture
  // with every standard library.
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    auto* const row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < width;) {
      const std::uint32_t kind = random() % 3;
      // The inner loop moves x on by 1 to 20 pixels, cut off at the row's end; the outer loop has
      // no step of its own.
      for (int end = std::min(width, x + 1 + static_cast<int>(random() % 20)); x < end; ++x) {
        const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        // Transparent pixels get random colours too, so a blend that lets the colour of an alpha
        // of 0 through shows.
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
    // The rows below are found at y * 71 pixels, which holds only without padding.
    ASSERT_EQ(bySdl->pitch, 71 * 4);
    for (int i = 0; i < 71 * 9; ++i) sdlPixels[i] = random();  // the byte SDL ignores too
    std::vector<std::uint32_t> ours(sdlPixels, sdlPixels + 71 * 9);
    // Stretches of every length a group of pixels leaves over at its end, at odd places.
    for (const auto& [from, count] : {std::pair{0, 71}, {3, 1}, {5, 7}, {1, 8}, {9, 16}, {2, 33}, {40, 31}}) {
      // The stretches overlap and both sides keep their results, so later ones blend over earlier
      // ones. `at` is made anew each time because SDL_BlitSurface writes the clipped rectangle
      // into it; only its position is read. {5, 7} covers columns 5 to 11.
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
  // Odd sizes, against a 50 x 40 picture, so that neither direction scales by a whole number.
  constexpr int Width = 97, Height = 61;
  const auto picture = RandomAlphaPicture(50, 40, 7);
  const TSdlWindowId window = MakeWindowWithRenderer(Width, Height);
  ASSERT_EQ(sdl::SDL_SelectRenderer(window), 0);
  TSdlTexture texture = TSdlTexture::Create(0, picture.get());
  SDL_Renderer* const ours = ::SDL_GetRenderer(::SDL_GetWindowFromID(window));
  SDL_Window* const referenceWindow = ::SDL_CreateWindow("reference", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
  // Made with SDL directly on a window of its own, so that the expected pixels owe nothing to the
  // layer's drawing.
  SDL_Renderer* const reference = ::SDL_CreateRenderer(referenceWindow, sdl::FindRenderDriver("software"), 0);
  ASSERT_NE(reference, nullptr) << SDL_GetError();
  // Without blending, the scaling step copies colour and alpha as they are into the scaled
  // texture; blending happens when that texture is drawn.
  SDL_Texture* const referencePicture = ::SDL_CreateTextureFromSurface(reference, picture.get());
  ::SDL_SetTextureBlendMode(referencePicture, SDL_BLENDMODE_NONE);

  struct Case {
    const char* what;
    // An empty one is passed as null: the whole picture, the whole window, or no clip.
    std::optional<SDL_Rect> part, area, clip, viewport;
  };
  // The clipping cases cut different sides. In the viewport at 8, 6 of 70 x 40, the area at -4, 3
  // of 50 x 45 loses its first 4 columns and, since 3 + 45 = 48, its last 8 rows.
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
  // Takes a reference and returns a pointer into the case itself, which outlives the calls; a
  // by-value parameter would leave the pointer dangling.
  const auto optional = [](const std::optional<SDL_Rect>& rect) { return rect ? &*rect : nullptr; };
  for (const Case& c : cases) {
    const SDL_Rect drawn = c.area.value_or(SDL_Rect{0, 0, Width, Height});
    // As large as the drawn area even where that sticks out of the window (140 x 100 for the one
    // past every edge), so clipping comes after scaling. The render target goes back to the window
    // before anything is drawn there.
    SDL_Texture* const scaled = ::SDL_CreateTexture(reference, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawn.w, drawn.h);
    ::SDL_SetRenderTarget(reference, scaled);
    ::SDL_RenderCopy(reference, referencePicture, optional(c.part), nullptr);
    ::SDL_SetRenderTarget(reference, nullptr);
    ::SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);

    std::vector<std::uint32_t> pixels[2];
    // Both renderers get the same viewport, clip rectangle and background straight from SDL, so
    // the layer's drawing has to heed state it was not told of.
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
          // The texture already has the drawn size, so this copy blends without scaling.
          ASSERT_EQ(::SDL_RenderCopy(reference, scaled, nullptr, optional(c.area)), 0) << c.what;
        }
      }
      ::SDL_RenderSetViewport(renderer, nullptr);
      ::SDL_RenderSetClipRect(renderer, nullptr);
      // Slot 0 holds the layer's pixels, slot 1 the reference's. The viewport is taken off before
      // reading because a null rectangle reads only the viewport.
      auto& read = pixels[renderer == ours ? 0 : 1];
      read.resize(Width * Height);
      ASSERT_EQ(::SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), Width * 4), 0);
    }
    ::SDL_DestroyTexture(scaled);
    int differ = 0, firstAt = -1;
    // differ++ runs only where pixels differ and yields 0 only at the first, whose index is kept:
    // 200 would be printed as 6,2, since 200 = 2 * 97 + 6.
    for (int i = 0; i < Width * Height; ++i)
      if (pixels[0][static_cast<std::size_t>(i)] != pixels[1][static_cast<std::size_t>(i)] && differ++ == 0) firstAt = i;
    EXPECT_EQ(differ, 0) << c.what << ": first at " << firstAt % Width << "," << firstAt / Width;
  }
  ::SDL_DestroyWindow(referenceWindow);
  sdl::SDL_DestroyWindow(window);
}

}  // namespace
