#include "hosted_clipboard.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>
#include <string>

#include "binding/sdl_clipboard.h"
#include "toolkit/clipboard_sharing.h"
#include "toolkit/debug_output.h"
#include "toolkit/guard.h"

namespace {

// A child of the application object, gone with it.
QPointer<tk::TClipboardSharing>& Sharing() {
  static QPointer<tk::TClipboardSharing> sharing;
  return sharing;
}

// Inside SDL's call, on the UI thread.
void Copied(sdl::TSelection selection, const std::string& text) {
  tk::Guarded([&] {
    if (tk::TClipboardSharing* const sharing = Sharing())
      sharing->KeepText(selection == sdl::TSelection::Clipboard ? tk::TSelection::Clipboard : tk::TSelection::Primary, text);
  });
}

}  // namespace

void ShareClipboardWithHostedCode(sdl::TSdlWindowId window) {
  if (window == 0 || !QCoreApplication::instance()) return;
  if (!Sharing()) {
    try {
      Sharing() = new tk::TClipboardSharing(QCoreApplication::instance());
    } catch (const std::exception& error) {
      tk::OutputDebugString(std::string("The clipboard is not shared with hosted SDL code: ") + error.what());
      return;
    }
  }
  sdl::SDL_WatchCopies(window, Copied);
}
