// Pictures posted to a frame's mailbox from threads of their own, read back from the X server on
// the frame's window: shown without the frame's timer, shown while the UI thread is blocked, never
// a crash when the frame goes or changes size under a producer, and counts that add up.
#include <QImage>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame_mailbox.h"
#include "support/frame_fixture.h"
#include "x11_probe.h"

using namespace std::chrono_literals;
using testsupport::FrameTest;
using testsupport::WaitUntil;

namespace {

constexpr std::uint32_t Red = 0xff0000, Green = 0x00ff00, Blue = 0x0000ff, White = 0xffffff;

// A whole picture of one colour with a border of another, one pixel wide: where the border shows
// on the screen says at which size the picture was drawn.
struct Picture {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Picture(int w, int h, std::uint32_t colour, std::uint32_t border)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xff000000u | colour) {
    for (int x = 0; x < w; ++x) At(x, 0) = At(x, h - 1) = 0xff000000u | border;
    for (int y = 0; y < h; ++y) At(0, y) = At(w - 1, y) = 0xff000000u | border;
  }
  Picture(int w, int h, std::uint32_t colour) : Picture(w, h, colour, colour) {}
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
  void Fill(const TFrameMailbox::TArea& area, std::uint32_t colour) {
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) At(x, y) = 0xff000000u | colour;
  }
  bool PostTo(TFrameMailbox& mailbox) const { return mailbox.Post(pixels.data(), width * 4, width, height); }
};

std::uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffffu; }

// The window shows `colour` at its middle and `border` at its four edges' middles.
bool Shows(const QImage& shown, std::uint32_t colour, std::uint32_t border) {
  if (shown.isNull()) return false;
  const int w = shown.width(), h = shown.height();
  return At(shown, w / 2, h / 2) == colour && At(shown, 0, h / 2) == border && At(shown, w - 1, h / 2) == border &&
         At(shown, w / 2, 0) == border && At(shown, w / 2, h - 1) == border;
}

// The same, drawn at the window's own size: the border one pixel wide (a picture of another size
// scaled up would show it wider).
bool ShowsUnscaled(const QImage& shown, std::uint32_t colour, std::uint32_t border) {
  const int w = shown.width(), h = shown.height();
  return Shows(shown, colour, border) && At(shown, 1, h / 2) == colour && At(shown, w - 2, h / 2) == colour &&
         At(shown, w / 2, 1) == colour && At(shown, w / 2, h - 2) == colour;
}

::testing::AssertionResult AddsUp(const TFrameMailbox::TCounts& counts) {
  if (counts.posted == counts.shown + counts.superseded) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "posted " << counts.posted << ", shown " << counts.shown << ", superseded "
                                       << counts.superseded;
}

class MailboxTest : public FrameTest, public ::testing::WithParamInterface<TSdlFrame::TRendererType> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame = AddFrame(GetParam(), 160, 120);
    frame->OnTimer = nullptr;
    ASSERT_TRUE(ShowAndPaint(frame));
    mailbox = frame->Mailbox();
    window = frame->winId();
    ASSERT_TRUE(WaitUntil([this] { return mailbox->Target().width == 160; }));
  }

  bool WaitForScreen(std::uint32_t colour, std::uint32_t border) {
    return WaitUntil([&] { return Shows(display.Grab(window), colour, border); });
  }

  xprobe::Display display;
  TSdlFrame* frame = nullptr;
  std::shared_ptr<TFrameMailbox> mailbox;
  unsigned long window = 0;
};

TEST_P(MailboxTest, APostedPictureIsShownWithoutTheTimer) {
  ASSERT_FALSE(frame->Active());
  const TFrameMailbox::TTarget target = mailbox->Target();
  ASSERT_TRUE(Picture(target.width, target.height, Red, Blue).PostTo(*mailbox));
  EXPECT_TRUE(WaitForScreen(Red, Blue));
  // A picture at another size is drawn over the whole frame, scaled.
  ASSERT_TRUE(Picture(40, 30, Green, White).PostTo(*mailbox));
  EXPECT_TRUE(WaitForScreen(Green, White));
  EXPECT_TRUE(AddsUp(mailbox->Counts()));
  EXPECT_EQ(mailbox->Counts().posted, 2u);
}

// Every area posted since the frame last showed a picture reaches the screen, and nothing outside
// them of the posted pixels (the producer said nothing else changed).
TEST_P(MailboxTest, OnlyTheChangedAreasOfPostsAreTaken) {
  const int w = mailbox->Target().width, h = mailbox->Target().height;
  Picture picture(w, h, Red);
  ASSERT_TRUE(picture.PostTo(*mailbox));
  ASSERT_TRUE(WaitForScreen(Red, Red));
  const TFrameMailbox::TArea left{10, 10, 20, 20}, right{100, 60, 30, 30};
  Picture changed(w, h, White);  // white where the producer says nothing changed
  changed.Fill(left, Green);
  ASSERT_TRUE(mailbox->Post(changed.pixels.data(), w * 4, w, h, left));
  changed.Fill(right, Blue);
  ASSERT_TRUE(mailbox->Post(changed.pixels.data(), w * 4, w, h, right));
  EXPECT_TRUE(WaitUntil([&] {
    const QImage shown = display.Grab(window);
    return At(shown, 20, 20) == Green && At(shown, 115, 75) == Blue;
  }));
  const QImage shown = display.Grab(window);
  EXPECT_EQ(At(shown, 5, 5), Red);
  EXPECT_EQ(At(shown, 150, 110), Red);
}

// A producer posts at 100/s while the UI thread shows its pictures as usual for a while; then the
// UI thread is blocked (as a long handler blocks it) until the window shows, read from another X
// connection, a picture posted during the block; after the block the frame goes on as usual.
TEST_P(MailboxTest, PostsReachTheScreenWhileTheUiThreadIsBlocked) {
  const TFrameMailbox::TTarget target = mailbox->Target();
  std::atomic<std::uint32_t> newest = 0;
  std::atomic<bool> over = false;
  std::thread producer([&] {
    // Each picture in a colour of its own number.
    for (std::uint32_t number = 1; !over; ++number) {
      Picture(target.width, target.height, number).PostTo(*mailbox);
      newest = number;
      std::this_thread::sleep_for(10ms);
    }
  });
  testsupport::ProcessEventsFor(1s);
  const std::uint32_t beforeBlock = newest;
  ASSERT_GT(beforeBlock, 0u);
  std::uint32_t shownDuringBlock = 0;
  std::thread watcher([&] {
    xprobe::Display own;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (shownDuringBlock <= beforeBlock && std::chrono::steady_clock::now() < deadline) {
      const QImage shown = own.Grab(window);
      if (!shown.isNull()) shownDuringBlock = At(shown, shown.width() / 2, shown.height() / 2);
    }
  });
  watcher.join();  // the UI thread reads no message meanwhile
  over = true;
  producer.join();
  EXPECT_GT(shownDuringBlock, beforeBlock) << "posted before the block: " << beforeBlock;

  ASSERT_TRUE(Picture(target.width, target.height, Blue, Red).PostTo(*mailbox));
  EXPECT_TRUE(WaitForScreen(Blue, Red));
  EXPECT_TRUE(WaitUntil([&] { return AddsUp(mailbox->Counts()); }));
}

TEST_P(MailboxTest, AProducerOutlivesItsFrame) {
  std::atomic<bool> refused = false;
  std::atomic<int> posted = 0;
  std::thread producer([&, mailbox = mailbox] {
    const Picture red(160, 120, Red);
    while (red.PostTo(*mailbox)) ++posted;
    refused = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return posted > 20; }));
  delete frame;
  producer.join();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(Picture(10, 10, Red).PostTo(*mailbox));
  const TFrameMailbox::TCounts counts = mailbox->Counts();
  EXPECT_LE(counts.posted - counts.shown - counts.superseded, 1u);
}

// Sizes change many times while two producers post at whatever size they read last; once the
// sizes rest, the picture on the screen is drawn at the frame's size.
TEST_P(MailboxTest, AResizeStormWhileProducersPost) {
  std::atomic<bool> stop = false;
  const auto produce = [&](std::uint32_t colour) {
    while (!stop) {
      const TFrameMailbox::TTarget target = mailbox->Target();
      Picture(target.width, target.height, colour, White).PostTo(*mailbox);
      std::this_thread::sleep_for(3ms);
    }
  };
  std::thread first(produce, Green), second(produce, Green);
  for (int i = 0; i < 200; ++i) {
    frame->setGeometry(0, 0, 60 + (i * 37) % 300, 40 + (i * 53) % 250);
    testsupport::ProcessEventsFor(5ms);
  }
  frame->setGeometry(0, 0, 211, 133);
  ASSERT_TRUE(WaitUntil([&] { return mailbox->Target().width == 211 && mailbox->Target().height == 133; }));
  const std::uint64_t epoch = mailbox->Target().epoch;
  // A picture posted after the rest is at the new size: its border shows on the window's edges.
  EXPECT_TRUE(WaitUntil([&] {
    const QImage shown = display.Grab(window);
    return shown.width() == 211 && shown.height() == 133 && ShowsUnscaled(shown, Green, White);
  }));
  stop = true;
  first.join();
  second.join();
  EXPECT_EQ(mailbox->Target().epoch, epoch);
  EXPECT_TRUE(WaitUntil([&] { return AddsUp(mailbox->Counts()); }));
}

INSTANTIATE_TEST_SUITE_P(Renderers, MailboxTest, ::testing::Values(TSdlFrame::rtSoftware, TSdlFrame::rtOpenGL),
                         [](const auto& info) { return std::string(info.param == TSdlFrame::rtSoftware ? "software" : "opengl"); });

class MailboxArguments : public FrameTest {};

TEST_F(MailboxArguments, APostWithoutPicturesSaysWhy) {
  TSdlFrame* const frame = AddFrame(TSdlFrame::rtSoftware);
  const std::shared_ptr<TFrameMailbox> mailbox = frame->Mailbox();
  const std::uint32_t pixel = 0;
  struct Case {
    const void* pixels;
    int pitch, width, height;
    const char* text;
  };
  for (const Case& c : {Case{nullptr, 4, 1, 1, "TFrameMailbox::Post: no pixels"},
                        Case{&pixel, 4, 0, 1, "TFrameMailbox::Post: empty size"},
                        Case{&pixel, 4, 1, -1, "TFrameMailbox::Post: empty size"},
                        Case{&pixel, 3, 1, 1, "TFrameMailbox::Post: pitch shorter than a row"}}) {
    try {
      mailbox->Post(c.pixels, c.pitch, c.width, c.height);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
  }
  EXPECT_EQ(mailbox->Counts().posted, 0u);
}

}  // namespace
