// Runs the tests inside a real application object on the X display, with the exception report
// recorded instead of shown as a modal box.
#include <gtest/gtest.h>

#include "support/gui_test.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tk::TApplication application(argc, argv);
  testsupport::InstallRecordingReport(application);
  return RUN_ALL_TESTS();
}
