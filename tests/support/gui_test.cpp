#include "support/gui_test.h"

#include "toolkit/controls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace testsupport {

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

void InstallRecordingReport(tk::TApplication& application) {
  application.SetReport([](const std::string& title, const std::string& text) { Reports().push_back(title + "|" + text); });
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void ProcessEventsFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void SyncSdlDisplay() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Window* const probe = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
  SDL_DestroyWindow(probe);
}

void AnswerNextFileDialog(const std::string& path, std::string* offered) {
  tk::TOpenDialog::AnswerNextWith(path.empty() ? std::nullopt : std::optional<std::string>(path), offered);
}

int SdlQueuedEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  SDL_Window* const probe = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  int queued = 0;
  if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) {
    XSync(info.info.x11.display, False);
    queued = XEventsQueued(info.info.x11.display, QueuedAlready);
  }
  SDL_DestroyWindow(probe);
  return queued;
}

std::string SharedTestData(const std::string& relative) {
  const QString path = QStringLiteral(SHARED_TESTDATA_DIR "/") + QString::fromStdString(relative);
  return QFileInfo::exists(path) ? path.toStdString() : std::string();
}

}  // namespace testsupport
