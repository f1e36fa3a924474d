/*
 * Measures pictures posted from other threads by looking at what the X server really shows. Each
 * picture carries a recognisable colour, and a separate X connection reads it back, so lag and
 * latency are judged from the screen and not from the frame's own word. Three scenarios run one
 * after another: four steady producers with a blocked UI thread, single posts timed until they are
 * visible, and posts during constant resizing. In each, the UI thread must run its message loop
 * for frames to come up, and the producer threads are joined before the objects they use go away.
 */
#include "sections/posted_frames.h"

#include <QWidget>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame_mailbox.h"
#include "frame/sdl_frame.h"
#include "measure.h"
#include "message_loop.h"
#include "x11_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
// One such picture is 640 x 480 x 4 = 1,228,800 bytes.
constexpr int Width = 640, Height = 480;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A picture whose every pixel carries its number, so that the screen says which post it shows.
std::uint32_t Numbered(std::uint32_t number) { return 0xff000000u | (number & 0xffffffu); }

// The state of one posting thread. Only newest may be read while the thread runs; the two vectors
// are plain and belong to it until it has been joined.
struct Producer {
  std::shared_ptr<TFrameMailbox> mailbox;
  std::atomic<std::uint32_t> newest = 0;
  std::vector<double> postMicroseconds;
  std::vector<double> copyMicroseconds;  // a memcpy of the same pixels, in the same thread, just before
  std::thread thread;

  // Posts a new number about every 10 ms until stop is set, timing a plain copy and then the post
  // of the same pixels, so the two can be compared under like conditions.
  void Run(const std::atomic<bool>& stop) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
    // As many copies as the mailbox keeps buffers, so that the copy meets the caches as a post does.
    std::vector<std::vector<std::uint32_t>> copies(3, pixels);
    auto next = Clock::now();
    for (std::uint32_t number = 1; !stop; ++number) {
      std::fill(pixels.begin(), pixels.end(), Numbered(number));
      auto start = Clock::now();
      std::memcpy(copies[number % 3].data(), pixels.data(), pixels.size() * 4);
      copyMicroseconds.push_back(Us(Clock::now() - start));
      start = Clock::now();
      mailbox->Post(pixels.data(), Width * 4, Width, Height);
      postMicroseconds.push_back(Us(Clock::now() - start));
      // Set after Post returns, so the screen may briefly be one ahead of it.
      newest = number;
      // The schedule is absolute: a slow round does not shift the later ones, and a thread that
      // fell behind does not sleep until it has caught up.
      next += 10ms;
      std::this_thread::sleep_until(next);
    }
  }
};

// How many posts the picture on each window lags behind its producer's newest.
std::vector<long> Lags(xprobe::Display& display, const std::vector<unsigned long>& windows,
                       const std::vector<std::unique_ptr<Producer>>& producers) {
  std::vector<long> lags;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The newest number is read before the pixel. In the other order, posts made during the slow
    // read from the server would count as lag. With newest 57 and 55 on the screen the lag is 2.
    const std::uint32_t newest = producers[i]->newest;
    const std::uint32_t shown = display.PixelAt(windows[i], Width / 2, Height / 2) & 0xffffffu;
    lags.push_back(static_cast<long>(newest & 0xffffffu) - static_cast<long>(shown));
  }
  return lags;
}

// Starting from 0 turns negative lags, where the screen was ahead of the number read, into no lag.
long Worst(const std::vector<long>& lags) {
  long worst = 0;
  for (const long lag : lags) worst = std::max(worst, lag);
  return worst;
}

// Runs four producers for a second, blocks the UI thread for half a second while another thread
// watches the windows, checks the lag again shortly after, and goes on for one more second. The
// counts and times are evaluated after the producers have ended.
void FourProducersAndAStall(Section& section) {
  QWidget form;
  form.resize(2 * Width, 2 * Height);
  std::vector<TSdlFrame*> frames;
  for (int i = 0; i < 4; ++i) {
    auto* frame = new TSdlFrame(&form);
    frame->SetRendererType(TSdlFrame::rtSoftware);
    // A grid of two by two: frame 3 sits at (640, 480), so no frame covers the middle pixel of
    // another.
    frame->setGeometry((i % 2) * Width, (i / 2) * Height, Width, Height);
    frames.push_back(frame);
  }
  form.show();
  msgloop::WaitUntil([&] { return std::all_of(frames.begin(), frames.end(), [](TSdlFrame* f) { return f->Available(); }); });
  std::vector<unsigned long> windows;
  std::vector<std::unique_ptr<Producer>> producers;
  std::atomic<bool> stop = false;
  for (TSdlFrame* frame : frames) {
    windows.push_back(frame->winId());
    producers.push_back(std::make_unique<Producer>());
    producers.back()->mailbox = frame->Mailbox();
  }
  // The threads start once all four producers are filled in. Each captures the plain address of
  // its producer, which stays the same because the vector holds unique_ptr.
  for (auto& producer : producers) producer->thread = std::thread([&stop, p = producer.get()] { p->Run(stop); });
  msgloop::RunFor(1s);
  // The UI thread blocked for 500 ms; another connection reads the windows meanwhile.
  long worstDuringStall = 0;
  std::thread reader([&] {
    xprobe::Display display;
    // The first look comes 100 ms into the stall and the eighth at about 380 ms plus the time of
    // the reads, which is meant to fall within the 500 ms.
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < 8; ++i) {
      worstDuringStall = std::max(worstDuringStall, Worst(Lags(display, windows, producers)));
      std::this_thread::sleep_for(40ms);
    }
  });
  // A plain sleep instead of RunFor, so no events are handled here: this is the stall. The join
  // after it also makes worstDuringStall ready to read without a lock.
  std::this_thread::sleep_for(500ms);
  reader.join();
  msgloop::RunFor(100ms);
  xprobe::Display display;
  const long worstAfter = Worst(Lags(display, windows, producers));
  msgloop::RunFor(1s);
  stop = true;
  for (auto& producer : producers) producer->thread.join();
  // Gives the frames time to show the last posts before the counts are read.
  msgloop::RunFor(100ms);

  std::vector<double> posts, copies;
  bool addsUp = true;
  std::uint64_t posted = 0, shown = 0, superseded = 0;
  for (auto& producer : producers) {
    posts.insert(posts.end(), producer->postMicroseconds.begin(), producer->postMicroseconds.end());
    copies.insert(copies.end(), producer->copyMicroseconds.begin(), producer->copyMicroseconds.end());
    const TFrameMailbox::TCounts counts = producer->mailbox->Counts();
    // A post is shown, replaced by a newer one, or still waiting, and at most one may wait: 100
    // posted, 60 shown and 39 superseded leave 1, which passes.
    addsUp = addsUp && counts.posted - counts.shown - counts.superseded <= 1;
    posted += counts.posted;
    shown += counts.shown;
    superseded += counts.superseded;
  }
  const double slowest = *std::max_element(posts.begin(), posts.end());
  section.rows.push_back({{"4 x 100/s, 500 ms stall: lag during the stall (posts)", std::to_string(worstDuringStall)},
                          "<= 2", worstDuringStall <= 2});
  section.rows.push_back({{"the same, 100 ms after the stall (posts)", std::to_string(worstAfter)}, "<= 2", worstAfter <= 2});
  section.rows.push_back({{"Post, slowest call", Fixed(slowest, 0) + " us"}, "<= 1 ms", slowest <= 1000});
  // The producers run for about 2.6 s, so there are some 1000 posts in all and this percentile
  // lies close to the slowest call.
  const double p999 = Percentile(posts, 0.999);
  section.rows.push_back({{"Post, 99.9th percentile", Fixed(p999, 0) + " us"}, "<= 100 us", p999 <= 100});
  // What the machine itself does to a copy of the same size in the same threads (preemption).
  section.rows.push_back({{"memcpy of 640 x 480 in the same threads, slowest / p99.9",
                           Fixed(*std::max_element(copies.begin(), copies.end()), 0) + " / " +
                               Fixed(Percentile(copies, 0.999), 0) + " us"}});
  section.rows.push_back({{"posted / shown / superseded",
                           std::to_string(posted) + " / " + std::to_string(shown) + " / " + std::to_string(superseded)},
                          "posted = shown + superseded (+1 waiting each)", addsUp});
  // Medians keep the odd interrupted call out of the ratio.
  const double ratio = Median(posts) / Median(copies);
  section.rows.push_back({{"Post against memcpy of 640 x 480 in the same threads (medians)", Fixed(Median(posts), 0) + " us / " +
                           Fixed(Median(copies), 0) + " us = " + Fixed(ratio, 2)},
                          "<= 1.2", ratio <= 1.2});
  section.bars.push_back({"Post / memcpy, 640 x 480", ratio, 1.2});
}

// From handing the pixels over to the picture on the screen (read from another connection,
// whose read waits for the server), posted or taken by OnTimer at 60 frames per second.
void PostToScreen(Section& section) {
  QWidget form;
  form.resize(Width, Height);
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, Width, Height);
  form.show();
  msgloop::WaitUntil([&] { return frame->Available(); });
  const unsigned long window = frame->winId();
  const std::shared_ptr<TFrameMailbox> mailbox = frame->Mailbox();

  // What OnTimer presents: the newest pixels handed over under a lock, drawn as a picture.
  std::mutex handedLock;
  // Both handed and fresh are guarded by handedLock.
  std::vector<std::uint32_t> handed;
  bool fresh = false;
  frame->OnTimer = [&](tk::TObject*) {
    std::vector<std::uint32_t> pixels;
    {
      const std::scoped_lock lock(handedLock);
      // Without new pixels the tick leaves the window as it is.
      if (!fresh) return;
      // Only the copy happens under the lock; drawing comes after it, so the producer is not held
      // up by the drawing.
      pixels = handed;
      fresh = false;
    }
    // The surface uses the memory of pixels without copying it, so it has to be freed before that
    // vector goes out of scope.
    SDL_Surface* const surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Width, Height, 32, Width * 4, SDL_PIXELFORMAT_ARGB8888);
    frame->assignImage(surface);
    SDL_FreeSurface(surface);
  };

  for (const bool timer : {false, true}) {
    frame->SetFramerate(60);
    frame->SetActive(timer);
    std::vector<double> latencies;
    std::atomic<bool> done = false;
    std::thread producer([&] {
      xprobe::Display display;
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
      for (std::uint32_t number = 1; number <= 120; ++number) {
        // The base tells the routes apart and the number tells the pictures apart: the mailbox
        // uses 0x008001 to 0x008078, the timer 0x800001 to 0x800078. A picture left from before is
        // therefore never taken for the new one.
        const std::uint32_t colour = (timer ? 0x800000u : 0x008000u) + number;
        std::fill(pixels.begin(), pixels.end(), 0xff000000u | colour);
        // The clock starts after the fill, so making the picture does not count, while handing it
        // over does.
        const auto start = Clock::now();
        if (timer) {
          const std::scoped_lock lock(handedLock);
          handed = pixels;
          fresh = true;
        } else {
          mailbox->Post(pixels.data(), Width * 4, Width, Height);
        }
        // Asks the server again and again until the colour appears. After 1 s it gives up, and
        // that second is recorded as the latency instead of being dropped.
        while ((display.PixelAt(window, Width / 2, Height / 2) & 0xffffffu) != colour && Clock::now() - start < 1s) {
        }
        latencies.push_back(Ms(Clock::now() - start));
        // Pauses of 7 to 16 ms keep the posts from falling into step with the 60 ticks per second.
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + number % 10));
      }
      done = true;
    });
    // The loop has to run here, since the frame presents from this thread while the producer waits
    // for the screen.
    msgloop::WaitUntil([&] { return done.load(); }, 30s);
    producer.join();
    frame->SetActive(false);
    const double p50 = Median(latencies), p95 = Percentile(latencies, 0.95);
    if (timer)
      section.rows.push_back({{"post to screen, OnTimer at 60/s: median / p95", Fixed(p50, 1) + " / " + Fixed(p95, 1) + " ms"}});
    else
      section.rows.push_back({{"post to screen, mailbox: median / p95", Fixed(p50, 1) + " / " + Fixed(p95, 1) + " ms"},
                              "p95 <= 16.7 ms",
                              p95 <= 16.7});
  }
}

// 200 resizes a second for 5 s while two producers post at the size they read; then the time
// until the window shows a picture at its final size.
void ResizeStorm(Section& section) {
  QWidget form;
  form.resize(800, 600);
  auto* frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, 320, 240);
  form.show();
  msgloop::WaitUntil([&] { return frame->Available(); });
  const std::shared_ptr<TFrameMailbox> mailbox = frame->Mailbox();
  std::atomic<bool> stop = false;
  // A picture with a one-pixel border: the border next to the window's edge says it is unscaled.
  const auto produce = [&] {
    std::vector<std::uint32_t> pixels;
    while (!stop) {
      // The size is asked for anew before each post, yet the window may change again before the
      // picture is shown, which is the case this scenario provokes.
      const TFrameMailbox::TTarget target = mailbox->Target();
      pixels.assign(static_cast<std::size_t>(target.width) * target.height, 0xff2040a0u);
      // The first row becomes white and the rest stays blue.
      for (int x = 0; x < target.width; ++x) pixels[static_cast<std::size_t>(x)] = 0xffffffffu;
      mailbox->Post(pixels.data(), target.width * 4, target.width, target.height);
      std::this_thread::sleep_for(10ms);
    }
  };
  // Both threads run the same lambda but have their own pixels; they share the mailbox and stop.
  std::thread first(produce), second(produce);
  const auto end = Clock::now() + 5s;
  int resizes = 0;
  while (Clock::now() < end) {
    // Widths run from 200 to 759 and heights from 150 to 569 in uneven jumps. Resize 20 gives 200
    // + 740 % 560 = 380 by 150 + 1060 % 420 = 370.
    frame->setGeometry(0, 0, 200 + (resizes * 37) % 560, 150 + (resizes * 53) % 420);
    ++resizes;
    msgloop::RunFor(5ms);
  }
  frame->setGeometry(0, 0, 517, 391);
  const auto rested = Clock::now();
  xprobe::Display display;
  // Checks column 258, the middle of 517: white in row 0 and pure blue in row 1. A picture
  // stretched from a smaller size would spread or mix the white into row 1. WaitUntil keeps the UI
  // thread's loop going meanwhile, so the frame can still present.
  const bool settled = msgloop::WaitUntil([&] {
    const QImage shown = display.Grab(frame->winId());
    return shown.width() == 517 && (shown.pixel(258, 0) & 0xffffffu) == 0xffffffu &&
           (shown.pixel(258, 1) & 0xffffffu) == 0x2040a0u;
  }, 2s);
  const double ms = Ms(Clock::now() - rested);
  stop = true;
  first.join();
  second.join();
  // The limit is two frames at 60 per second; a window that did not settle within 2 s fails
  // whatever the time.
  section.rows.push_back({{"after " + std::to_string(resizes) + " resizes in 5 s: picture at the final size after",
                           settled ? Fixed(ms, 1) + " ms" : "never (2 s)"},
                          "<= 33 ms", settled && ms <= 33.4});
}

}  // namespace

// The scenarios append their rows in this order, each with a form of its own that is gone before
// the next begins.
Section PostedFrames() {
  Section section{"Pictures posted from threads",
                  "Producer threads post 640 x 480 pictures to frames' mailboxes (software renderer); the screen is "
                  "read from another X connection. Lags are in posts (10 ms each).",
                  {{"measure", Align::Left}, {"value"}}};
  FourProducersAndAStall(section);
  PostToScreen(section);
  ResizeStorm(section);
  return section;
}
