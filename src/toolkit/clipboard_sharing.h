#pragma once
// The program's clipboard and primary selection held by a selection keeper (selection_keeper.h):
// whatever the program's Qt widgets copy, and whatever other code of the program copies on an X
// connection of its own (SDL code hosted on a frame, which hands it over with KeepStoredText), goes to
// the keeper at once, so that no client, this program's own toolkit included, ever waits for the
// program's UI thread to answer. What another program copied stays with that program.
#include <QClipboard>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "selection_keeper.h"
#include "text_forms.h"
#include "toolkit_clock.h"

class QMimeData;

namespace tk {

class TClipboardSharing : public QObject {
 public:
  // Starts the keeper on the toolkit's X display, with what the widgets copied so far; throws
  // std::runtime_error when the toolkit does not run on X11 or the keeper cannot connect.
  explicit TClipboardSharing(QObject* parent);
  ~TClipboardSharing() override;

  // Text other code of the program has just copied to the selection on a connection of its own
  // and left on the X server (TStoredText; UTF-8, or whatever bytes it gave, kept as they are):
  // the keeper takes the selection and reads the text on its own thread, so a large copy costs the
  // UI thread no second transfer. Call on the UI thread.
  void KeepStoredText(TSelection selection, TStoredText stored);
  // The time other code of the program takes a selection with on a connection of its own, right
  // before it does: the toolkit's own clock (TToolkitClock), or the selection's last change of
  // owner when that is later (TSelectionKeeper::ChangedAt). The widgets' later copies and clears,
  // also in the same turn, are never older than it. None when the last change is unknown.
  std::optional<std::uint32_t> TimeToTake(TSelection selection) const;

  // How long a copy waits for the keeper to take the selection; the X server answers in far less.
  static constexpr std::chrono::milliseconds KeepTimeout{200};

 private:
  void Changed(QClipboard::Mode mode);
  // The toolkit's window that owns the selection, as the X server says; none when another does.
  std::optional<std::uint32_t> ToolkitOwner(TSelection selection) const;
  void Kept(TSelection selection, bool owned);

  TToolkitClock FClock;
  std::unique_ptr<TSelectionKeeper> FKeeper;
  std::uint32_t FClipboardAtom = 0;
};

// What a selection holds for the text, in the forms X clients ask text in: UTF8_STRING, TEXT and
// text/plain;charset=utf-8 (UTF-8), text/plain (UTF-8, the desktop's encoding), STRING (Latin-1,
// a character it lacks as "?").
// Text given as bytes: Utf8TextContent (text_forms.h).
TSelectionContent TextContent(const QString& text);
// What a selection holds for the toolkit's data: its text as above, each other format by its own
// name, a picture as image/png.
TSelectionContent ContentOf(const QMimeData& data);

}  // namespace tk
