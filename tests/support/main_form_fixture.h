#pragma once
// Project1's main form, shown with its frame painted, and its button pressed with the file
// dialog answered by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Unit1.h"
#include "support/frame_fixture.h"
#include "support/gui_test.h"

namespace testsupport {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reports().clear();
    form = std::make_unique<TForm1>();
    form->show();
    frame = form->SdlFrame1;
    ASSERT_TRUE(WaitUntil([&] { return frame->Available(); }));
  }

  // Presses the button, answering the dialog with `path` (empty: cancel), and waits until the
  // picture is loaded and drawn, or reported.
  void Press(const std::string& path) {
    AnswerNextFileDialog(path);
    ClickAndWait();
  }
  void ClickAndWait() {
    form->Button1->click();
    ASSERT_TRUE(WaitUntil([&] { return !form->Loading(); }, std::chrono::seconds(60)));
    ProcessEventsFor(std::chrono::milliseconds(5));
  }

  // The pixel of the frame's renderer at a fraction of its width and height.
  std::uint32_t FrameAt(double fx, double fy) {
    const auto pixels = FrameTest::ReadBack(frame);
    return pixels(static_cast<int>(fx * frame->width()), static_cast<int>(fy * frame->height()));
  }

  std::unique_ptr<TForm1> form;
  TSdlFrame* frame = nullptr;
};

}  // namespace testsupport
