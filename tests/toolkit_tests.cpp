// The toolkit's rules that users see as text: the exception report, the dialog filter, the list;
// and the timer's interval.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/list.h"
#include "toolkit/timer.h"
#include "support/gui_test.h"

namespace {

// The last character is compared with '.', code 46: ')' is 41 and ',' is 44, so nothing is added,
// while '7' at 55 and 't' at 116 get the full stop. An empty message has no last character and
// stays empty.
TEST(ExceptionReport, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  const std::pair<std::string, std::string> table[] = {
      {"Argument out of range", "Argument out of range."},
      {"No renderer available.", "No renderer available."},
      {"Assertion failure (sdl_frame.cpp, line 82)", "Assertion failure (sdl_frame.cpp, line 82)"},
      {"ends in a comma,", "ends in a comma,"},
      {"ends in a digit 7", "ends in a digit 7."},
      {"", ""},
  };
  for (const auto& [message, shown] : table) EXPECT_EQ(tk::TApplication::ReportText(message), shown);
}

// The folder goes first, then everything from the first dot: "MyPROGRAM.Test.bin" leaves
// "MyPROGRAM", whose first letter stays as it is. The first check depends on the test executable
// being called toolkit_tests.
TEST(ExceptionReport, TitleIsTheProgramNameUpToItsFirstDotWithTheRestInLowerCase) {
  EXPECT_EQ(tk::Application->Title(), "toolkit_tests");
  EXPECT_EQ(tk::TApplication::TitleFor("/opt/bin/MyPROGRAM.Test.bin"), "Myprogram");
  EXPECT_EQ(tk::TApplication::TitleFor("Project1"), "Project1");
}

TEST(OpenDialog, FilterBecomesQtNameFilters) {
  EXPECT_EQ(tk::TOpenDialog::QtNameFilters("PNG files|*.png").toStdString(), "PNG files (*.png)");
  EXPECT_EQ(tk::TOpenDialog::QtNameFilters("Pictures|*.png;*.bmp|All|*").toStdString(),
            "Pictures (*.png *.bmp);;All (*)");
}

TEST(List, AddReturnsIndicesAndBadIndicesRaise) {
  tk::TList<int> list;
  EXPECT_EQ(list.Add(7), 0);
  EXPECT_EQ(list.Add(9), 1);
  EXPECT_EQ(list[1], 9);
  // With two items the valid indices are 0 and 1, so these try below the range, just past its end
  // and far beyond it.
  for (const int bad : {-1, 2, 100}) {
    try {
      (void)list[bad];
      ADD_FAILURE() << "index " << bad << " was accepted";
    } catch (const tk::EArgumentOutOfRangeException& e) {
      EXPECT_STREQ(e.what(), "Argument out of range");
    }
  }
  // Deleting index 0 moves the 9 down from index 1.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], 9);
}

// An interval of 0 stops the ticks, as a timer's Interval of 0 always has; another brings them back.
TEST(Timer, AnIntervalOfZeroStopsTheTicks) {
  tk::TTimer timer;
  int ticks = 0;
  timer.SetOnTimer([&](tk::TObject*) { ++ticks; });
  timer.SetInterval(10);
  // Waiting for a second tick shows that the timer repeats.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return ticks >= 2; }));
  timer.SetInterval(0);
  EXPECT_EQ(timer.Interval(), 0u);
  // Read after the timer is stopped, with no events processed in between, so no tick can slip in
  // uncounted.
  const int stoppedAt = ticks;
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));  // ten intervals of the old period
  EXPECT_EQ(ticks, stoppedAt);
  timer.SetInterval(10);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return ticks > stoppedAt; }));
}

}  // namespace
