/*
 * Helpers for GUI tests: they record the application's reports, queue file dialog answers, find
 * test data and reach SDL's own X connection. Reports gather in one list shared by the whole
 * process, which a fixture clears before each test. The SDL helpers borrow the connection through
 * a short-lived window and do nothing unless SDL video runs on X11.
 */
#include "support/gui_test.h"

#include "toolkit/controls.h"

#include <QCoreApplication>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <stdexcept>

namespace testsupport {

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

void InstallRecordingReport(tk::TApplication& application) {
  application.SetReport([](const std::string& title, const std::string& text) { Reports().push_back(title + "|" + text); });
}

namespace {

// Runs `use` with SDL's X connection, reached through a hidden window of its own.
template <typename Use>
void WithSdlDisplay(Use&& use) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Window* const probe = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller has filled in the version.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) use(info.info.x11.display);
  SDL_DestroyWindow(probe);
}

}  // namespace

void SyncSdlDisplay() {
  WithSdlDisplay([](Display* display) { XSync(display, False); });
}

int SdlQueuedEvents() {
  int queued = 0;
  WithSdlDisplay([&](Display* display) {
    XSync(display, False);
    // XSync has already read pending events into Xlib's queue, so counting that queue is enough.
    queued = XEventsQueued(display, QueuedAlready);
  });
  return queued;
}

void AnswerNextFileDialog(const std::string& path, std::string* offered) {
  tk::TOpenDialog::AnswerNextWith(path.empty() ? std::nullopt : std::optional<std::string>(path), offered);
}

std::string TestData(const std::string& relative) {
  const std::string path = TEST_DATA_DIR "/" + relative;
  if (!std::filesystem::exists(path)) throw std::runtime_error("the test data " + path + " is missing");
  return path;
}

}  // namespace testsupport
