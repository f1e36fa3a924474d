// The frame's drawing and texture operations, read back from real renderers.
#include <optional>
#include <regex>
#include <set>

#include "binding/sdl_13.h"
#include "binding/sdl_additions.h"
#include "support/frame_fixture.h"
#include "support/surfaces.h"
#include "toolkit/debug_output.h"
#include "toolkit/exceptions.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::FrameTest;
using testsupport::ProcessEventsFor;
using testsupport::Stripes;
using testsupport::WaitUntil;

namespace {

// Packed as 0xRRGGBB with a zero top byte, which is the form pixels(x, y) and Shown() are compared
// in. A constant with alpha in the top byte would match neither.
constexpr std::uint32_t Red = 0xff0000, Blue = 0x0000ff, Green = 0x00ff00, White = 0xffffff;

// Turns the exception's what() into a string that a test can compare whole. When nothing is thrown
// the fallback text comes back, so a missing exception fails the comparison and says why.
// Something thrown that is not a std::exception passes through to the test framework.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Every drawing test runs on the software and on the OpenGL renderer.
class DrawingTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {
 protected:
  // The base SetUp has to run first, since AddFrame works on what it prepares. The white fill is
  // the background the tests rely on: a pixel still White was not touched. If the assertion fails,
  // googletest skips the test body, so no test draws on a frame without a renderer.
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(GetParam(), 160, 120);
    ASSERT_TRUE(ShowAndPaint(frame));
    frame->FillColor({255, 255, 255, 0}, 255);
  }
  TSdlFrame* frame = nullptr;
};

TEST_P(DrawingTest, FillColorFillsEverythingWithTheColourAndItsAlphaIsNotBlended) {
  // The components are decimal: 10 is 0x0a, 200 is 0xc8 and 30 is 0x1e, packed as 0x0ac81e. The
  // two points read are the first and the last pixel of the 160 by 120 frame.
  frame->FillColor({10, 200, 30, 0}, 255);
  auto pixels = ReadBack(frame);
  EXPECT_EQ(pixels(0, 0), 0x0ac81eu);
  EXPECT_EQ(pixels(159, 119), 0x0ac81eu);
  // No blend mode is set, so alpha 128 over white replaces it instead of mixing.
  frame->FillColor({0, 0, 255, 0}, 128);
  pixels = ReadBack(frame);
  EXPECT_EQ(pixels(80, 60), Blue);
}

// A frame hidden for a while (on a tab page not shown, say) still takes what the program draws
// on it, and shows it when it is shown again.
TEST_P(DrawingTest, AFrameHiddenAfterItWasShownStillTakesWhatIsDrawnOnIt) {
  frame->hide();
  // Lets the events that follow from hiding be handled before anything is drawn, so the drawing
  // really meets a hidden frame.
  ProcessEventsFor(std::chrono::milliseconds(50));
  frame->FillColor({255, 0, 0, 0}, 255);
  frame->DrawBox(TRect{10, 10, 20, 20}, {0, 0, 255, 0}, 255);
  frame->Flip();
  frame->show();
  // Nothing is drawn after show(), so both colours must come from what was drawn while hidden. The
  // box covers x and y 10..29, which holds (15, 15) and leaves (80, 60) to the fill.
  const auto pixels = ReadBack(frame);
  EXPECT_EQ(pixels(80, 60), Red);
  EXPECT_EQ(pixels(15, 15), Blue);
}

TEST_P(DrawingTest, DrawRectOutlinesThroughTheTwoCorners) {
  // Here the last two numbers are the opposite corner, not a size: the outline runs through x 10
  // and 50 and y 10 and 30, both ends included. DrawBox reads the same four numbers as origin and
  // size.
  frame->DrawRect(TRect{10, 10, 50, 30}, {255, 0, 0, 0}, 255);
  const auto pixels = ReadBack(frame);
  for (const auto& [x, y] : {std::pair{10, 10}, {50, 10}, {50, 30}, {10, 30}, {30, 10}, {30, 30}, {10, 20}, {50, 20}})
    EXPECT_EQ(pixels(x, y), Red) << "on the outline at " << x << "," << y;
  // (11, 11) and (49, 29) lie one pixel inside two corners, so they catch an outline thicker than
  // one pixel as well as a filled rectangle.
  for (const auto& [x, y] : {std::pair{30, 20}, {11, 11}, {49, 29}, {55, 10}, {10, 35}, {5, 5}})
    EXPECT_EQ(pixels(x, y), White) << "untouched at " << x << "," << y;
}

TEST_P(DrawingTest, DrawBoxFillsTheBoxReadAsOriginAndSize) {
  // Origin (10, 10) and size 50 by 30 give x 10..59 and y 10..39, since the last pixel is origin +
  // size - 1. The points below sit on both sides of those limits.
  frame->DrawBox(TRect{10, 10, 50, 30}, {0, 255, 0, 0}, 255);
  const auto pixels = ReadBack(frame);
  for (const auto& [x, y] : {std::pair{10, 10}, {59, 10}, {10, 39}, {59, 39}, {35, 25}})
    EXPECT_EQ(pixels(x, y), Green) << "inside at " << x << "," << y;
  for (const auto& [x, y] : {std::pair{9, 10}, {60, 10}, {10, 9}, {10, 40}, {60, 40}, {100, 100}})
    EXPECT_EQ(pixels(x, y), White) << "outside at " << x << "," << y;
}

TEST_P(DrawingTest, ClearLeavesBlackAndAFlipRightAfterShowsBlack) {
  frame->Clear();
  EXPECT_EQ(ReadBack(frame)(80, 60), 0u);
  // Checks the window's content on the X server, where the readback above saw only the renderer's
  // target.
  frame->Flip();
  xprobe::Display display;
  const QImage shown = display.Grab(frame->winId());
  EXPECT_EQ(Shown(shown, frame, 5, 5), 0u);
  EXPECT_EQ(Shown(shown, frame, 159, 119), 0u);
}

TEST_P(DrawingTest, DrawTextureWithoutRectanglesScalesOverTheWholeFrame) {
  // One red and one blue column, stretched over a width of 160, become 80 units each: x 20 and 60
  // fall in the red half, x 100 and 150 in the blue one.
  const auto surface = Stripes(2, 1, {Red, Blue});
  sdl::TSdlTexture texture;
  ASSERT_EQ(frame->AddTexture(surface.get(), texture), 0);
  frame->DrawTexture(texture);
  const auto pixels = ReadBack(frame);
  EXPECT_EQ(pixels(20, 10), Red);
  EXPECT_EQ(pixels(60, 110), Red);
  EXPECT_EQ(pixels(100, 10), Blue);
  EXPECT_EQ(pixels(150, 110), Blue);
  // ... and the next present shows it.
  frame->Flip();
  xprobe::Display display;
  EXPECT_EQ(Shown(display.Grab(frame->winId()), frame, 150, 60), Blue);
}

TEST_P(DrawingTest, DrawTextureWithRectanglesCopiesThePartAskedFor) {
  const auto surface = Stripes(4, 4, {Red, Red, Blue, Green});
  sdl::TSdlTexture texture;
  frame->AddTexture(surface.get(), texture);
  const TRect source{2, 0, 1, 4};        // the blue stripe
  const TRect destination{20, 30, 40, 50};  // x 20..59, y 30..79
  frame->DrawTexture(texture, &source, &destination);
  const auto pixels = ReadBack(frame);
  EXPECT_EQ(pixels(20, 30), Blue);
  EXPECT_EQ(pixels(59, 79), Blue);
  EXPECT_EQ(pixels(60, 50), White);
  EXPECT_EQ(pixels(40, 80), White);
  EXPECT_EQ(pixels(19, 50), White);
}

// A picture the frame takes over (as Project1 hands it what it loaded) is drawn exactly as a
// copy of it is, however it is drawn: scaled or not, in part, past the frame's edges, in a
// viewport and clip rectangle set by hosted code, and scaled by the renderer.
TEST_P(DrawingTest, APictureTheFrameTakesOverDrawsExactlyAsACopyOfIt) {
  // The same pixel words are used with an alpha channel and without one. RGB888 ignores the top
  // byte, so the picture is partly transparent in the first round and opaque in the second.
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    testsupport::Surface picture(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, format));
    auto* pixels = static_cast<std::uint32_t*>(picture->pixels);
    // Pixel i gets alpha i * 7, at most 34 * 7 = 238, and a colour that is a multiple of 0x345678
    // cut to 24 bits: i = 1 gives 0x0768acf0. Neighbours differ strongly, so a pixel taken from
    // the wrong place shows. Counting straight through the 35 pixels works because a row of 7 * 4
    // = 28 bytes needs no padding.
    for (int i = 0; i < 35; ++i)
      pixels[i] = (static_cast<std::uint32_t>(i * 7) << 24) | (0x345678u * static_cast<std::uint32_t>(i + 1) & 0xffffffu);
    sdl::TSdlTexture copied, taken;
    frame->AddTexture(picture.get(), copied);
    // SDL_ConvertSurfaceFormat makes a new surface even when the format stays the same, so the
    // frame can take this one over while picture remains the test's own.
    frame->AddTexture(sdl::TOwnedSurface(SDL_ConvertSurfaceFormat(picture.get(), format, 0)), taken);
    // This is the renderer the frame itself draws with. Whatever is set on it below stays set for
    // later draws, so each setting is undone before the next.
    SDL_Renderer* const renderer = SDL_GetRenderer(SDL_GetWindowFromID(frame->SdlWindow()));
    struct Draw {
      const char* what;
      std::optional<TRect> src, dst;
    };
    // An absent rectangle is passed on as a null pointer, meaning the whole picture or the whole
    // frame. On the 160 by 120 frame, 155 + 7 = 162 and 117 + 5 = 122 run past the corner. In the
    // last row only 3 by 2 pixels of the asked 10 by 10 lie inside the 7 by 5 picture.
    const Draw draws[] = {
        {"over the whole frame", std::nullopt, std::nullopt},
        {"a part, scaled", TRect{1, 1, 5, 3}, TRect{13, 17, 101, 77}},
        {"unscaled", std::nullopt, TRect{30, 20, 7, 5}},
        {"unscaled, past the corner", std::nullopt, TRect{155, 117, 7, 5}},
        {"scaled past the edges", std::nullopt, TRect{-20, -10, 100, 80}},
        {"scaled far past every edge", std::nullopt, TRect{-50, -50, 300, 250}},
        {"a part partly outside the picture", TRect{4, 3, 10, 10}, TRect{0, 0, 80, 60}},
    };
    const auto compare = [&](const std::string& setting) {
      for (const Draw& draw : draws) {
        std::vector<std::uint32_t> drawn[2];
        for (int i = 0; i < 2; ++i) {
          // Both draws start from the same grey. Without this fill the transparent picture would
          // blend over the result of the previous draw, and the two readbacks would differ for
          // that reason alone.
          frame->FillColor({90, 90, 90, 0}, 255);
          frame->DrawTexture(i == 0 ? copied : taken, draw.src ? &*draw.src : nullptr, draw.dst ? &*draw.dst : nullptr);
          drawn[i] = ReadBack(frame).argb;
        }
        EXPECT_EQ(drawn[0], drawn[1]) << SDL_GetPixelFormatName(format) << ", " << setting << ", " << draw.what;
      }
    };
    compare("plain");
    compare("the second time, from what the first kept");
    // SDL takes the clip rectangle relative to the viewport, so with no scaling drawing is limited
    // to x 15..64 and y 15..54 of the target.
    const SDL_Rect viewport{10, 10, 100, 80}, clip{5, 5, 50, 40};
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, &clip);
    compare("in a viewport and clip rectangle");
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetScale(renderer, 2, 2);
    compare("scaled by the renderer");
    // Back to the normal scale, both to see that nothing kept from the scaled draws is used again
    // and because the next format runs on the same frame.
    SDL_RenderSetScale(renderer, 1, 1);
    compare("after the renderer's scale");
  }
}

// The colours found along the four edges of the renderer's target, pixel by pixel.
std::set<std::uint32_t> EdgeColours(const FrameTest::Pixels& pixels) {
  // A set holds each colour once, so it equals a one-element set exactly when no edge pixel has
  // another colour. The corners are visited twice, which changes nothing.
  std::set<std::uint32_t> colours;
  for (int x = 0; x < pixels.pixels.w; ++x) colours.insert({pixels.Pixel(x, 0), pixels.Pixel(x, pixels.pixels.h - 1)});
  for (int y = 0; y < pixels.pixels.h; ++y) colours.insert({pixels.Pixel(0, y), pixels.Pixel(pixels.pixels.w - 1, y)});
  return colours;
}

TEST_P(DrawingTest, WholeFrameDrawingCoversEveryPixelUpToTheEdges) {
  // At a density of 1.5, for example, 161 units are 241.5 pixels, and drawing that rounds down
  // would leave the last column unpainted.
  frame->resize(161, 121);  // at a fractional pixel density, no whole number of pixels per unit
  frame->FillColor({255, 0, 0, 0}, 255);
  const auto filled = ReadBack(frame);
  EXPECT_EQ(EdgeColours(filled), std::set<std::uint32_t>{Red});
  xprobe::Display display;
  EXPECT_EQ(filled.pixels.w, display.GeometryOf(frame->winId()).width) << "the target is as large as the window";
  // A different colour goes underneath first, so a strip the box misses turns up as a second
  // colour in the set. The blue box does the same for the green picture.
  frame->FillColor({255, 255, 255, 0}, 255);
  frame->DrawBox(TRect{0, 0, 161, 121}, {0, 0, 255, 0}, 255);
  EXPECT_EQ(EdgeColours(ReadBack(frame)), std::set<std::uint32_t>{Blue});
  const auto green = Stripes(2, 2, {Green});
  sdl::TSdlTexture texture;
  frame->AddTexture(green.get(), texture);
  frame->DrawTexture(texture);
  EXPECT_EQ(EdgeColours(ReadBack(frame)), std::set<std::uint32_t>{Green});
}

TEST_P(DrawingTest, APictureScaledOverTheFrameUsesEveryPixel) {
  // One-pixel columns, as many as the target has: each must land on a pixel of its own.
  ASSERT_EQ(sdl::SDL_SelectRenderer(frame->SdlWindow()), 0);
  const sdl::TSdlSize target = sdl::RenderOutputSize();
  testsupport::Surface columns(SDL_CreateRGBSurfaceWithFormat(0, target.w, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int x = 0; x < target.w; ++x) {
    const SDL_Rect column{x, 0, 1, 1};
    // Even columns are red and odd ones blue, with full alpha so that no blending alters them.
    SDL_FillRect(columns.get(), &column, 0xff000000u | (x % 2 ? Blue : Red));
  }
  sdl::TSdlTexture texture;
  frame->AddTexture(columns.get(), texture);
  frame->DrawTexture(texture);
  const auto pixels = ReadBack(frame);
  int wrong = 0;
  // Compares by parity along the middle row. One dropped or doubled column shifts all that follow,
  // so it gives a large count, reported once instead of once per column.
  for (int x = 0; x < target.w; ++x) wrong += pixels.Pixel(x, target.h / 2) != (x % 2 ? Blue : Red);
  EXPECT_EQ(wrong, 0) << "of " << target.w << " columns";
}

TEST_P(DrawingTest, AnAssertedCallThatFailsRaisesTheAssertionWithSourceAndLine) {
  // Arms a single failure: the next RenderDrawRect fails and later ones work again, which the last
  // check of this test relies on.
  seam.FailOnce(sdl::seam::Call::RenderDrawRect);
  const std::string message = MessageOf([&] { frame->FillColor({1, 2, 3, 0}, 255); });
  // regex_match has to cover the whole message, so text before or after it fails too. Only the
  // line number is left open.
  EXPECT_TRUE(std::regex_match(message, std::regex(R"(Assertion failure \(sdl_frame\.cpp, line \d+\))"))) << message;
  seam.FailOnce(sdl::seam::Call::RenderDrawLine, "x", 2);  // the third line of the outline
  const std::string third = MessageOf([&] { frame->DrawRect(TRect{1, 1, 5, 5}, {}, 255); });
  EXPECT_NE(third, message) << "each asserted call has a line of its own";
  EXPECT_NO_THROW(frame->FillColor({}, 255)) << "only the armed calls failed";
}

// Without the name function googletest would number the two variants 0 and 1. The names it returns
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, DrawingTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return info.param == TSdlFrame::rtSoftware ? "software" : "opengl"; });

TEST_F(FrameTest, AddTextureReturnsIndicesAndTheListChecksThem) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware);
  ASSERT_TRUE(ShowAndPaint(frame));
  sdl::TSdlTexture texture;
  // A null surface is answered with -1 and no exception; the texture stays empty and the list does
  // not grow, so the next picture still gets index 0.
  EXPECT_EQ(frame->AddTexture(nullptr, texture), -1);
  EXPECT_TRUE(texture.IsEmpty());
  EXPECT_EQ(frame->Textures().Count(), 0);

  const auto surface = Stripes(2, 2, {Red});
  EXPECT_EQ(frame->AddTexture(surface.get(), texture), 0);
  sdl::TSdlTexture second;
  // Adding the same surface again makes a second texture with its own entry; the list does not
  // merge duplicates.
  EXPECT_EQ(frame->AddTexture(surface.get(), second), 1);
  EXPECT_EQ(frame->Textures().Count(), 2);
  EXPECT_EQ(frame->Textures()[0], texture);
  EXPECT_EQ(frame->Textures()[1], second);
  // The valid indices are 0 to Count() - 1, so with two entries -1 and 2 are the nearest ones
  // outside.
  EXPECT_EQ(MessageOf([&] { (void)frame->Textures()[-1]; }), "Argument out of range");
  EXPECT_EQ(MessageOf([&] { (void)frame->Textures()[2]; }), "Argument out of range");
}

TEST_F(FrameTest, WithoutARendererTextureOperationsRaiseAndCreateNothing) {
  TSdlFrame* painted = AddFrame(TSdlFrame::rtSoftware, 100, 100, 0);
  TSdlFrame* hidden = AddFrame(TSdlFrame::rtSoftware, 100, 100, 110);
  // Hidden before the form is shown, so no paint comes to create its renderer.
  hidden->hide();
  ASSERT_TRUE(ShowAndPaint(painted));
  const auto surface = Stripes(2, 2, {Red});
  sdl::TSdlTexture texture;
  // Gives the calls below a valid texture, so that DrawTexture on the hidden frame can fail only
  // for want of a renderer.
  ASSERT_EQ(painted->AddTexture(surface.get(), texture), 0);

  EXPECT_EQ(MessageOf([&] { hidden->DrawTexture(texture); }), "No renderer available.");
  EXPECT_EQ(MessageOf([&] { hidden->Flip(); }), "Invalid renderer");
  sdl::TSdlTexture other;
  EXPECT_EQ(MessageOf([&] { hidden->AddTexture(surface.get(), other); }), "Invalid renderer");
  EXPECT_EQ(hidden->Textures().Count(), 0);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(MessageOf([&] { hidden->assignImage(surface.get()); }), "No renderer is selected");
  // None of the calls above made a renderer on the way. FillColor differs: on a hidden frame it
  // creates one on demand.
  EXPECT_FALSE(hidden->Available());
  EXPECT_EQ(painted->Textures().Count(), 1) << "nothing went to the other frame";
}

TEST_F(FrameTest, DrawingOnAFrameWhoseRendererCannotBeMadeDrawsNothingAndRaisesNothing) {
  TSdlFrame* painted = AddFrame(TSdlFrame::rtSoftware, 100, 100, 0);
  ASSERT_TRUE(ShowAndPaint(painted));
  // Leaves black on the other frame as the mark to check at the end: a red fill or box that went
  // to its renderer would change (10, 10).
  painted->Clear();
  TSdlFrame unplaced;  // no native window: no SDL window, so no renderer
  unplaced.SetRendererType(TSdlFrame::rtSoftware);
  // Capturing starts just before the four drawing calls, so the count of 4 means one line for
  // each: every call tries again and reports its own failure.
  tk::DebugCapture debug;
  unplaced.Clear();
  unplaced.FillColor({255, 0, 0, 0}, 255);
  unplaced.DrawRect(TRect{0, 0, 50, 50}, {255, 0, 0, 0}, 255);
  unplaced.DrawBox(TRect{0, 0, 50, 50}, {255, 0, 0, 0}, 255);
  EXPECT_EQ(debug.Lines(), 4) << debug.Text();
  EXPECT_TRUE(debug.Contains("SDL_CreateRenderer failed: Invalid window"));
  EXPECT_FALSE(unplaced.Available());
  EXPECT_EQ(ReadBack(painted)(10, 10), 0u) << "the other frame's renderer was not drawn on";
}

TEST_F(FrameTest, ATransparentPictureDrawnScaledBlendsAsSdlDoes) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtSoftware, 150, 110, 0);
  TSdlFrame* reference = AddFrame(TSdlFrame::rtSoftware, 150, 110, 160);
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return frame->Available() && reference->Available(); }));
  // The comparison holds only where one frame unit is one pixel, because the raw SDL calls below
  // use the same numbers as the frame's.
  if (ReadBack(frame).pixels.w != frame->width()) GTEST_SKIP() << "SDL's own calls here take pixels, the frame's units";
  testsupport::Surface picture(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888));
  auto* pixels = static_cast<std::uint32_t*>(picture->pixels);
  for (int i = 0; i < 35; ++i) pixels[i] = (static_cast<std::uint32_t>(i * 7) << 24) | (0x345678u * static_cast<std::uint32_t>(i + 1) & 0xffffffu);
  sdl::TSdlTexture texture;
  frame->AddTexture(picture.get(), texture);
  SDL_Renderer* const raw = SDL_GetRenderer(SDL_GetWindowFromID(reference->SdlWindow()));
  // SDL gives a texture made from a surface with alpha the blend mode of that surface, so the raw
  // copies blend as well.
  SDL_Texture* const rawTexture = SDL_CreateTextureFromSurface(raw, picture.get());
  const TRect part{1, 1, 5, 3}, area{13, 17, 101, 77};
  const SDL_Rect rawPart{1, 1, 5, 3}, rawArea{13, 17, 101, 77};
  for (int round = 0; round < 2; ++round) {  // the second time from what the first kept
    // Blending depends on what lies underneath, so both frames start each round from white and
    // then get the same two copies in the same order.
    for (TSdlFrame* f : {frame, reference}) f->FillColor({255, 255, 255, 0}, 255);
    frame->DrawTexture(texture);
    frame->DrawTexture(texture, &part, &area);
    SDL_RenderCopy(raw, rawTexture, nullptr, nullptr);
    SDL_RenderCopy(raw, rawTexture, &rawPart, &rawArea);
    const auto a = ReadBack(frame).argb, b = ReadBack(reference).argb;
    int differ = 0, most = 0, firstAt = -1;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) {
        ++differ;
        if (firstAt < 0) firstAt = static_cast<int>(i);
        // Shifts 0, 8 and 16 pick blue, green and red; alpha is left out. For 0x102030 against
        // 0x102230 the largest difference is 2, in green.
        for (int shift : {0, 8, 16}) most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255)));
      }
    // Neighbouring pixels of the picture differ by far more: the same pixels were taken, and only
    // the blend's rounding differs.
    EXPECT_LE(most, 3) << "round " << round << ", " << differ << " pixels differ, first at " << firstAt % 150 << ","
                       << firstAt / 150;
  }
  // SDL destroys a renderer's textures together with the renderer, so this has to happen while the
  // reference frame still exists.
  SDL_DestroyTexture(rawTexture);
}

TEST_F(FrameTest, EachOfTwoFramesDrawsOnItsOwnSurfaceOnly) {
  TSdlFrame* first = AddFrame(TSdlFrame::rtSoftware, 100, 100, 0);
  // One software and one OpenGL renderer live side by side, so a draw sent to the wrong one shows
  // up in the other frame's readback.
  TSdlFrame* second = AddFrame(TSdlFrame::rtOpenGL, 100, 100, 110);
  form->show();
  ASSERT_TRUE(WaitUntil([&] { return first->Available() && second->Available(); }));
  first->FillColor({255, 255, 255, 0}, 255);
  second->FillColor({255, 255, 255, 0}, 255);

  const auto red = Stripes(2, 2, {Red});
  sdl::TSdlTexture texture;
  first->AddTexture(red.get(), texture);
  first->DrawTexture(texture);
  EXPECT_EQ(ReadBack(first)(50, 50), Red);
  EXPECT_EQ(ReadBack(second)(50, 50), White);
  EXPECT_THROW(second->DrawTexture(texture), sdl::EBadHandle) << "a texture of one frame cannot be drawn on the other";

  const auto blue = Stripes(2, 2, {Blue});
  // No Flip follows: assignImage has to bring the picture to the window by itself, as the grab
  // from the X server checks.
  second->assignImage(blue.get());
  xprobe::Display display;
  EXPECT_EQ(Shown(display.Grab(second->winId()), second, 50, 50), Blue);
  EXPECT_EQ(ReadBack(first)(50, 50), Red);
  EXPECT_EQ(NewXErrors(), 0);
}

TEST_F(FrameTest, ATextureWhoseRendererIsGoneRaisesInsteadOfCrashing) {
  TSdlFrame* frame = AddFrame(TSdlFrame::rtOpenGL);
  ASSERT_TRUE(ShowAndPaint(frame));
  const auto surface = Stripes(2, 2, {Red});
  sdl::TSdlTexture texture;
  frame->AddTexture(surface.get(), texture);

  // Re-creating the window ends the old renderer and with it the texture. The update asks for the
  // paint that makes a new one.
  frame->RecreateWnd();
  frame->update();
  // The first paint counted 1, so 2 means the new renderer is ready. Without the wait DrawTexture
  // could fail for lack of a renderer, and the check below would not reach the stale texture.
  ASSERT_TRUE(WaitUntil([&] { return available == 2; }));
  EXPECT_EQ(frame->Textures().Count(), 1) << "the stale entry stays listed";
  EXPECT_EQ(MessageOf([&] { frame->DrawTexture(frame->Textures()[0]); }), "Invalid texture");
  EXPECT_EQ(NewXErrors(), 0);
}

}  // namespace
