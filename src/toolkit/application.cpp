/*
 * Carries exceptions to a single report for the user, and sets up and runs the Qt application
 * around that. What escapes an event handler is caught in notify and passes through the free
 * HandleException to the global Application object, which drops aborts, builds the text and calls
 * the replaceable report function. Debug output takes over when no application object exists, a
 * report is already showing or the report itself throws.
 */
#include "application.h"

#include <QFileInfo>
#include <QMessageBox>

#include "debug_output.h"
#include "exceptions.h"
#include "guard.h"
#include "window_system.h"

namespace tk {

TApplication* Application = nullptr;

namespace {

// Qt's event loop must never see an exception: anything that gets this far is reported here.
class GuardedQApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      HandleException(std::current_exception());
      return false;
    }
  }
};

std::string messageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

bool isAbort(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

void showErrorBox(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace

void HandleException(std::exception_ptr error) {
  if (Application) {
    Application->HandleException(error);
  } else {
    OutputDebugString(messageOf(error));
  }
}

// Queues the report for a later turn of the event loop, outside the caller's stack; without a qApp
// there is no loop to queue on, so it is handled at once.
void HandleExceptionLater(std::exception_ptr error) {
  if (!qApp) {
    HandleException(error);
    return;
  }
  QMetaObject::invokeMethod(qApp, [error] { HandleException(error); }, Qt::QueuedConnection);
}

TApplication::TApplication(int& argc, char** argv)
    : FTitle(TitleFor(argc > 0 ? argv[0] : nullptr)), FReport(showErrorBox) {
  InstallXErrorHandler();
  {
    // Qt reads its platform while the application is made; the choice ends right after.
    const TPlatformChoice platform(argc, argv);
    FQt = std::make_unique<GuardedQApplication>(argc, argv);
  }
  // Set last, so an exception handled during construction goes to the debug output.
  Application = this;
}

TApplication::~TApplication() {
  if (Application == this) Application = nullptr;
}

int TApplication::Run(QWidget& mainForm) {
  mainForm.show();
  return QApplication::exec();
}

TApplication::ReportFunction TApplication::SetReport(ReportFunction report) {
  ReportFunction previous = std::move(FReport);
  FReport = std::move(report);
  return previous;
}

std::string TApplication::TitleFor(const char* executable) {
  std::string name = QFileInfo(QString::fromLocal8Bit(executable ? executable : "")).fileName().toStdString();
  // "/opt/MyTool.bin" gives "MyTool" here and "Mytool" after the loop; a null path gives an empty
  // title.
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

TApplication::ReportFunction TApplication::DefaultReport() { return showErrorBox; }

std::string TApplication::ReportText(const std::string& message) {
  // Letters and digits sort above ".", so "Not found" gains a full stop while "Done!" and "Done."
  // stay. The unsigned cast makes the last byte of a non-ASCII UTF-8 character count as above it
  // too.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void TApplication::HandleException(std::exception_ptr error) {
  if (!error || isAbort(error)) return;
  // Whoever holds the mouse lets it go, as when a modal box takes over.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const std::string text = ReportText(messageOf(error));
  // A modal report runs its own event loop, so handlers can throw and come back here while
  // FReporting is set.
  if (FReporting || !FReport) {
    OutputDebugString(text);
    return;
  }
  FReporting = true;
  try {
    FReport(FTitle, text);
  } catch (...) {
    OutputDebugString(text);
  }
  FReporting = false;
}

}  // namespace tk
