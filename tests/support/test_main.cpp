// Runs the tests inside a real application object on the X display, with the exception report
// recorded instead of shown as a modal box. Every test is also watched for X errors: a test
// during which the process received one fails the run, unless its name says it expects them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/gui_test.h"
#include "toolkit/window_system.h"

namespace {

class XErrorWatch : public ::testing::EmptyTestEventListener {
 public:
  int unexpected = 0;

 private:
  void OnTestStart(const ::testing::TestInfo&) override { FBefore = tk::XErrorCount(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    testsupport::SyncSdlDisplay();
    const int received = tk::XErrorCount() - FBefore;
    if (received > 0 && std::string(test.name()).find("XError") == std::string::npos) {
      std::printf("%s.%s: the process received %d X error(s)\n", test.test_suite_name(), test.name(), received);
      ++unexpected;
    }
  }
  int FBefore = 0;
};


}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tk::TApplication application(argc, argv);
  testsupport::InstallRecordingReport(application);
  auto* watch = new XErrorWatch;  // the listener list owns it
  ::testing::UnitTest::GetInstance()->listeners().Append(watch);
  const int result = RUN_ALL_TESTS();
  return result != 0 || watch->unexpected > 0 ? 1 : 0;
}
