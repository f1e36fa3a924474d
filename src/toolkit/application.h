#pragma once
// The application object: owns Qt's application, runs the message loop, and shows the default
// exception report for every exception that escapes an event handler, a paint or a timer tick.
#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tk {

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Kept for programs written against the older toolkit, whose entry point calls them; neither
  // changes anything here: the constructor has prepared everything, and every form is a top-level
  // window of its own with its own taskbar entry.
  void Initialize() {}
  bool MainFormOnTaskbar = false;

  // The executable's file name up to its first ".", all but the first character in lower case.
  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string title) { FTitle = std::move(title); }

  // Shows the main form and runs the message loop until the last window closes.
  int Run(QWidget& mainForm);

  // Drops EAbort; shows any other exception in the report. While a report is showing, further
  // exceptions go to the debug output instead of stacking up reports.
  void HandleException(std::exception_ptr error);

  // How a report is shown: a modal error box by default. Tests may replace it.
  using ReportFunction = std::function<void(const std::string& title, const std::string& text)>;
  ReportFunction SetReport(ReportFunction report);
  // The modal error box with the error icon and an OK button.
  static ReportFunction DefaultReport();

  // The title rule for an executable's path.
  static std::string TitleFor(const char* executable);

  // The text the report shows for an exception message (the "." rule).
  static std::string ReportText(const std::string& message);

  // An answer standing in for the user at the next file dialog (TOpenDialog::AnswerNextWith): the
  // file chosen (none: cancel) and where the file the dialog would offer goes.
  struct TDialogAnswer {
    std::optional<std::string> choice;
    std::string* offered = nullptr;
  };
  void AnswerNextDialog(TDialogAnswer answer) { FDialogAnswer = std::move(answer); }
  std::optional<TDialogAnswer> TakeDialogAnswer() { return std::exchange(FDialogAnswer, std::nullopt); }

 private:
  std::unique_ptr<QApplication> FQt;
  std::string FTitle;
  ReportFunction FReport;
  bool FReporting = false;
  // Kept from AnswerNextDialog until the next dialog takes it, at most for the application's life.
  std::optional<TDialogAnswer> FDialogAnswer;
};

// The program's application object, while one exists.
extern TApplication* Application;

}  // namespace tk
