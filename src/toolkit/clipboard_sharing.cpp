#include "clipboard_sharing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>

#include "debug_output.h"
#include "guard.h"
#include "window_system.h"

namespace tk {
namespace {

std::shared_ptr<const std::string> Bytes(const QByteArray& bytes) {
  return std::make_shared<const std::string>(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Qt keeps a picture as a value, not as bytes of a format other programs read.
const QString PictureFormat = QStringLiteral("application/x-qt-image");

}  // namespace

TClipboardSharing::TClipboardSharing(QObject* parent) : QObject(parent) {
  Display* const display = ToolkitDisplay();
  if (!display) throw std::runtime_error("the clipboard is shared on X11 only");
  FKeeper = std::make_unique<TSelectionKeeper>(DisplayString(display));
  xcb_connection_t* const connection = ToolkitConnection();
  xcb_intern_atom_reply_t* const clipboard =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
  FClipboardAtom = clipboard ? clipboard->atom : 0;
  std::free(clipboard);
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                   [this](QClipboard::Mode mode) { Guarded([&] { Changed(mode); }); });
  // What the program's widgets copied before goes to the keeper too.
  Changed(QClipboard::Clipboard);
  Changed(QClipboard::Selection);
}

TClipboardSharing::~TClipboardSharing() = default;

// The toolkit says so inside the copy (and again when another client, the keeper among them, takes
// the selection from it): the keeper has the selection before the copy returns.
void TClipboardSharing::Changed(QClipboard::Mode mode) {
  if (mode != QClipboard::Clipboard && mode != QClipboard::Selection) return;
  const TSelection selection = mode == QClipboard::Clipboard ? TSelection::Clipboard : TSelection::Primary;
  const std::optional<std::uint32_t> owner = ToolkitOwner(selection);
  if (!owner) return;
  // Taken in the name of the toolkit's own window: the toolkit goes on reading its own copy, as
  // it does without a keeper, and never a list of formats it kept of an earlier owner.
  if (const QMimeData* const data = QGuiApplication::clipboard()->mimeData(mode))
    Kept(selection, FKeeper->Keep(selection, ContentOf(*data), KeepTimeout, *owner));
}

std::optional<std::uint32_t> TClipboardSharing::TimeToTake(TSelection selection) const {
  const std::optional<std::uint32_t> changed = FKeeper->ChangedAt(selection, KeepTimeout);
  if (!changed) return std::nullopt;
  return Later(FClock.Now(), *changed) ? FClock.Now() : *changed;
}

void TClipboardSharing::KeepStoredText(TSelection selection, TStoredText stored) {
  Kept(selection, FKeeper->KeepStoredText(selection, std::move(stored), KeepTimeout));
}

void TClipboardSharing::Kept(TSelection selection, bool owned) {
  if (!owned)
    OutputDebugString(std::string("The selection keeper could not take the ") +
                      (selection == TSelection::Clipboard ? "clipboard" : "primary selection") +
                      "; pastes from this program may wait for it");
}

// The toolkit's idea that it owns a selection can outlast the ownership (a selection taken from it
// at the very millisecond it took it): the X server has the last word. Every window of the
// toolkit's connection carries the connection's resource base.
std::optional<std::uint32_t> TClipboardSharing::ToolkitOwner(TSelection selection) const {
  const bool claimed = selection == TSelection::Clipboard ? QGuiApplication::clipboard()->ownsClipboard()
                                                          : QGuiApplication::clipboard()->ownsSelection();
  xcb_connection_t* const connection = claimed ? ToolkitConnection() : nullptr;
  if (!connection) return std::nullopt;
  const xcb_atom_t atom = selection == TSelection::Clipboard ? FClipboardAtom : XCB_ATOM_PRIMARY;
  xcb_get_selection_owner_reply_t* const reply =
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
  const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
  std::free(reply);
  const xcb_setup_t* const setup = xcb_get_setup(connection);
  if (owner == XCB_NONE || (owner & ~setup->resource_id_mask) != setup->resource_id_base) return std::nullopt;
  return owner;
}

TSelectionContent TextContent(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8TextContent(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

TSelectionContent ContentOf(const QMimeData& data) {
  TSelectionContent content;
  if (data.hasText()) content = TextContent(data.text());
  for (const QString& format : data.formats()) {
    if (format == QStringLiteral("text/plain") || format == PictureFormat) continue;
    const std::string name = format.toStdString();
    content.push_back({name, name, Bytes(data.data(format))});
  }
  if (data.hasImage()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG")) content.push_back({"image/png", "image/png", Bytes(png)});
  }
  return content;
}

}  // namespace tk
