#include "hosted_clipboard.h"

#include <QCoreApplication>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "binding/input/sdl_clipboard.h"
#include "toolkit/clipboard_sharing.h"
#include "toolkit/debug_output.h"
#include "toolkit/guard.h"

namespace {

// The sharing is a child of the application object, which owns it and ends it: found there by
// its name, as there is no other record of it.
constexpr const char* SharingName = "sdlframe-clipboard-sharing";

tk::TClipboardSharing* Sharing() {
  QCoreApplication* const application = QCoreApplication::instance();
  QObject* const found = application ? application->findChild<QObject*>(SharingName, Qt::FindDirectChildrenOnly) : nullptr;
  return static_cast<tk::TClipboardSharing*>(found);
}

tk::TSelection ToolkitSelection(sdl::TSelection selection) {
  return selection == sdl::TSelection::Clipboard ? tk::TSelection::Clipboard : tk::TSelection::Primary;
}

// Inside SDL's call, on the UI thread, before SDL takes the selection.
std::optional<std::uint32_t> TimeOfCopy(sdl::TSelection selection) {
  std::optional<std::uint32_t> time;
  tk::Guarded([&] {
    if (tk::TClipboardSharing* const sharing = Sharing()) time = sharing->TimeToTake(ToolkitSelection(selection));
  });
  return time;
}

// Inside SDL's call, on the UI thread, after SDL took the selection.
void Copied(sdl::TSelection selection, const sdl::TStoredCopy& stored) {
  tk::Guarded([&] {
    if (tk::TClipboardSharing* const sharing = Sharing())
      sharing->KeepStoredText(ToolkitSelection(selection), {static_cast<std::uint32_t>(stored.window), stored.property});
  });
}

}  // namespace

void ShareClipboardWithHostedCode(sdl::TSdlWindowId window) {
  if (window == 0 || !QCoreApplication::instance()) return;
  if (!Sharing()) {
    try {
      auto* const sharing = new tk::TClipboardSharing(QCoreApplication::instance());
      sharing->setObjectName(SharingName);
    } catch (const std::exception& error) {
      tk::OutputDebugString(std::string("The clipboard is not shared with hosted SDL code: ") + error.what());
      return;
    }
  }
  sdl::SDL_WatchCopies(window, {TimeOfCopy, Copied});
}
