/*
 * Times a full-surface redraw of one picture in four ways: a software frame, an OpenGL frame, raw
 * SDL calls on the software frame's renderer, and a Qt raster widget. For each size and picture,
 * measure builds its own windows, loads the picture for each way, runs the four redraws in turn
 * and returns their medians. ScaleRedraws writes the two pictures with alpha, collects six such
 * measurements with their targets, and turns them into printed lines, table rows and bars.
 */
#include "sections/scale.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "frame/sdl_frame.h"
#include "gradient_picture.h"
#include "measure.h"
#include "message_loop.h"
#include "picture/picture_loader.h"
#include "test_pictures.h"
#include "toolkit/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Redraws = 60;

// What Qt gives for free: a raster widget that draws the picture scaled over itself.
class QtPicture : public QWidget {
 public:
  // The image covers the whole widget, so Qt need not clear the background before each paint.
  explicit QtPicture(const QString& path) : FImage(path) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(rect(), FImage);
  }

 private:
  QImage FImage;
};

// A top-level form of the given size filled by one frame of the given renderer type.
struct FrameForm {
  FrameForm(TSdlFrame::TRendererType type, int width, int height) {
    form.setWindowFlag(Qt::FramelessWindowHint);
    form.resize(width, height);
    // The form is the parent and deletes the frame along with itself.
    frame = new TSdlFrame(&form);
    frame->SetRendererType(type);
    frame->SetAlign(TSdlFrame::alClient);
    form.show();
  }
  QWidget form;
  TSdlFrame* frame = nullptr;
};

// One surface size, in milliseconds per redraw.
struct RedrawTimes {
  std::string surface;
  double software = 0;  // the frame, software renderer
  double opengl = 0;    // the frame, OpenGL renderer
  double raw = 0;       // raw SDL 2, software, on the same window
  double qt = 0;        // a Qt raster widget drawing the same file
};

double milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

RedrawTimes measure(const std::string& picture, int width, int height, const std::string& label) {
  FrameForm software(TSdlFrame::rtSoftware, width, height);
  FrameForm opengl(TSdlFrame::rtOpenGL, width, height);
  QtPicture qt(QString::fromStdString(picture));
  qt.setWindowFlag(Qt::FramelessWindowHint);
  qt.resize(width, height);
  qt.show();
  // The textures and renderers fetched below need frames that are available, so events run here
  // first, for up to ten seconds.
  msgloop::WaitUntil([&] { return software.frame->Available() && opengl.frame->Available() && qt.isVisible(); },
                     std::chrono::seconds(10));

  // The picture as Project1 loads it, on each frame; and as SDL_image loads it, for raw SDL 2 on
  // the software frame's window.
  const sdl::TLoadedPicture loaded = sdl::LoadPicture(picture.c_str());
  sdl::TSdlTexture softwareTexture, openglTexture;
  software.frame->AddTexture(loaded.surface.get(), softwareTexture);
  opengl.frame->AddTexture(loaded.surface.get(), openglTexture);
  // This is the renderer the software frame itself draws with, so the raw SDL timing differs from
  // the frame's in the calls made, not in the window or renderer.
  SDL_Renderer* const raw = SDL_GetRenderer(SDL_GetWindowFromID(software.frame->SdlWindow()));
  SDL_Renderer* const gl = SDL_GetRenderer(SDL_GetWindowFromID(opengl.frame->SdlWindow()));
  SDL_Surface* const rawSurface = IMG_Load(picture.c_str());
  SDL_Texture* const rawTexture = SDL_CreateTextureFromSurface(raw, rawSurface);
  // The texture holds its own copy of the pixels, so the surface can go at once.
  SDL_FreeSurface(rawSurface);

  // A redraw's index here is also its index in times, and the order matches the number fields of
  // RedrawTimes. Changing one means changing the others, down to the return statement.
  const std::function<void()> redraw[] = {
      [&] {
        software.frame->DrawTexture(softwareTexture);
        software.frame->Flip();
      },
      [&] {
        opengl.frame->DrawTexture(openglTexture);
        opengl.frame->Flip();
        // OpenGL commands may still be queued when a present returns, hence this call inside the
        // timed part.
        FinishRendering(gl);
      },
      [&] {
        SDL_RenderCopy(raw, rawTexture, nullptr, nullptr);
        SDL_RenderPresent(raw);
      },
      [&] {
        // repaint() paints before it returns; update() would leave the painting to the event loop,
        // outside the timing.
        qt.repaint();
        tk::SyncWindowSystem();  // the X server has shown it, as SDL's present waits for too
      },
  };
  std::vector<double> times[4];
  for (int round = -5; round < Redraws; ++round) {  // five rounds to warm up
    // Pending events are handled here so that their cost falls outside the timed parts.
    QCoreApplication::processEvents();
    // Taking the four in turn spreads a slow spell of the machine over all of them instead of
    // charging it to one.
    for (int candidate = 0; candidate < 4; ++candidate) {
      const auto start = Clock::now();
      redraw[candidate]();
      // Rounds -5 to -1 fail this test, so each median is taken over rounds 0 to 59.
      if (round >= 0) times[candidate].push_back(milliseconds(Clock::now() - start));
    }
  }
  // The raw texture belongs to the software frame's renderer, so it must go before the forms are
  // destroyed on return.
  SDL_DestroyTexture(rawTexture);
  return {label, Median(times[0]), Median(times[1]), Median(times[2]), Median(times[3])};
}

}  // namespace

Section ScaleRedraws(const std::string& folder, const std::string& opaque) {
  const std::string transparent = WriteTestPicture(folder, "picture-1024-transparent.png", 1024, true);
  const std::string gradient = WriteGradientAlphaPicture(folder);
  // Each measurement with the highest software / Qt ratio that meets its target; 0: none.
  std::vector<std::pair<RedrawTimes, double>> measured;
  // The widths 1280 and 1920 get a target of 1.0, which is Qt's own time; 320 and 3840 get 0 and
  // are only reported.
  for (const auto& [w, h] : {std::pair{320, 240}, {1280, 720}, {1920, 1080}, {3840, 2160}})
    measured.emplace_back(measure(opaque, w, h, std::to_string(w) + " x " + std::to_string(h)), (w == 1280 || w == 1920) ? 1.0 : 0.0);
  for (const auto& [picture, label] : {std::pair{transparent, "1920 x 1080, with alpha"}, {gradient, "1920 x 1080, alpha gradient"}})
    measured.emplace_back(measure(picture, 1920, 1080, label), 0.8);

  Section section{"Full redraw at scale",
                  "A 1024 x 1024 PNG (opaque, except in the last two rows) scaled over the whole surface and shown, "
                  "median of 60 redraws in ms, the four taken in turn; ratios to Qt's raster widget "
                  "(`QPainter::drawImage` of the same file, flushed to the X server).",
                  {{"surface", Align::Left}, {"frame, software"}, {"frame, OpenGL (llvmpipe)"}, {"raw SDL 2, software, same window"},
                   {"Qt raster widget"}, {"software / Qt"}, {"OpenGL / Qt"}, {"raw SDL / Qt"}},
                  {"target (software / Qt)", Align::Left}};
  for (const auto& [row, target] : measured) {
    std::printf("%-34s software %7.2f  opengl %7.2f  raw %7.2f  qt %7.2f ms  software/qt %.2f\n", row.surface.c_str(),
                row.software, row.opengl, row.raw, row.qt, row.software / row.qt);
    const double software = row.software / row.qt;
    // The verdict multiplies instead of dividing: with Qt at 10 ms and a target of 0.8, 8.0 ms
    // passes and 8.1 ms fails. A row without a target gets a dash and no verdict.
    section.rows.push_back({{row.surface, Fixed(row.software, 2), Fixed(row.opengl, 2), Fixed(row.raw, 2), Fixed(row.qt, 2),
                             Fixed(software, 2), Fixed(row.opengl / row.qt, 2), Fixed(row.raw / row.qt, 2)},
                            target > 0 ? "<= " + Fixed(target, 2) : "-",
                            target > 0 ? std::optional<bool>(row.software <= target * row.qt) : std::nullopt});
    section.bars.push_back({row.surface + ": software / Qt", software, target > 0 ? std::optional<double>(target) : std::nullopt});
    section.bars.push_back({row.surface + ": OpenGL / Qt", row.opengl / row.qt, std::nullopt});
  }
  return section;
}
