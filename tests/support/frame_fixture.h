#pragma once
// A form on the X display with one frame on it, shown and painted.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "support/sdl_seam.h"
#include "binding/sdl_additions.h"
#include "frame/sdl_frame.h"
#include "support/gui_test.h"
#include "toolkit/window_system.h"

namespace testsupport {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reports().clear();
    form = std::make_unique<QWidget>();
    form->resize(400, 300);
    xErrorsBefore = tk::XErrorCount();
  }

  void TearDown() override {
    seam.Reset();
    form.reset();
    SyncSdlDisplay();
  }

  // A frame of the given type and size on the form, its events counted.
  TSdlFrame* AddFrame(TSdlFrame::TRendererType type, int width = 160, int height = 120, int x = 0) {
    auto* frame = new TSdlFrame(form.get());
    frame->SetRendererType(type);
    frame->setGeometry(x, 0, width, height);
    frame->OnAvailable = [this](tk::TObject*) { ++available; };
    frame->OnTimer = [this](tk::TObject*) { ++ticks; };
    return frame;
  }

  // Shows the form and waits for the frames' first paints.
  bool ShowAndPaint(TSdlFrame* frame) {
    form->show();
    return WaitUntil([frame] { return frame->Available(); });
  }

 public:
  // What the frame's renderer holds now (before any present), as 0xRRGGBB, read at positions in
  // the frame's own units: each is the middle pixel of the unit, whatever the pixel density.
  struct Pixels {
    sdl::TSdlSize pixels;       // the renderer's target, in pixels
    double unitsX = 1, unitsY = 1;  // pixels per unit
    std::vector<std::uint32_t> argb;
    std::uint32_t Pixel(int px, int py) const {
      return argb.at(static_cast<std::size_t>(py) * static_cast<std::size_t>(pixels.w) + static_cast<std::size_t>(px)) & 0xffffffu;
    }
    std::uint32_t operator()(int x, int y) const {
      return Pixel(static_cast<int>((x + 0.5) * unitsX), static_cast<int>((y + 0.5) * unitsY));
    }
  };
  static Pixels ReadBack(TSdlFrame* frame) {
    EXPECT_EQ(sdl::SDL_SelectRenderer(frame->SdlWindow()), 0);
    Pixels result;
    result.pixels = sdl::RenderOutputSize();
    result.unitsX = static_cast<double>(result.pixels.w) / frame->width();
    result.unitsY = static_cast<double>(result.pixels.h) / frame->height();
    result.argb = sdl::ReadPixels(TRect{0, 0, result.pixels.w, result.pixels.h});
    return result;
  }
  // What the frame's window shows on the X server at a position in the frame's units.
  static std::uint32_t Shown(const QImage& shown, const TSdlFrame* frame, int x, int y) {
    const double ratio = static_cast<double>(shown.width()) / frame->width();
    return shown.pixel(static_cast<int>((x + 0.5) * ratio), static_cast<int>((y + 0.5) * ratio)) & 0xffffffu;
  }

 protected:

  int NewXErrors() {
    SyncSdlDisplay();
    return tk::XErrorCount() - xErrorsBefore;
  }

  sdl::seam::TSdlSeam seam;  // the SDL calls the test makes fail, for the test's life
  std::unique_ptr<QWidget> form;
  int available = 0;
  int ticks = 0;
  int xErrorsBefore = 0;
};

}  // namespace testsupport
