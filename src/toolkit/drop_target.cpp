#include "drop_target.h"

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QWidget>

#include <string_view>

#include "guard.h"
#include "uri_list.h"

namespace tk {
namespace {

// Everything a control may take from the drag: its local files and its text, line by line.
TDroppedItems CarriedBy(const QMimeData& data) {
  TDroppedItems items;
  // The list's own bytes: the toolkit's URLs decode paths to text, which a name that is not
  // UTF-8 does not survive, and end a path at a '#' or '?'.
  const QString uriList = QStringLiteral("text/uri-list");
  if (data.hasFormat(uriList)) {
    const QByteArray list = data.data(uriList);
    items.files = LocalFilesOfUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
  }
  if (data.hasText()) {
    for (const QString& line : data.text().split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
      items.texts.push_back(line.toStdString());
  }
  return items;
}

// What of that a control taking `offer` takes.
TDroppedItems TakenOf(const TDroppedItems& carried, TAcceptedDrops offer) {
  if (offer.files && !carried.files.empty()) return {carried.files, {}};
  if (offer.text) return {{}, carried.texts};
  return {};
}

}  // namespace

TDropTarget::TDropTarget(QWidget& control) : QObject(&control) {
  control.setAcceptDrops(true);
  control.installEventFilter(this);
}

TDroppedItems TDropTarget::Taken(const TDroppedItems& carried) const {
  TAcceptedDrops offer;
  Guarded([&] {
    if (OnDragOver) offer = OnDragOver();
  });
  return TakenOf(carried, offer);
}

// Reading what a drag from another program carries asks that program and waits for its answer:
// it is read as the drag enters and kept for the moves that follow.
const TDroppedItems& TDropTarget::Carried(const QMimeData* data, bool entering) {
  if (entering || !FCarried) FCarried = data ? CarriedBy(*data) : TDroppedItems{};
  return *FCarried;
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Refused: the control's own handling (and whoever else filters its events, such as a
      // form editor) sees the drag as if there were no drop target.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (Taken(Carried(drag->mimeData(), event->type() == QEvent::DragEnter)).empty()) {
        drag->ignore();
        return QObject::eventFilter(watched, event);
      }
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const TDroppedItems items = Taken(Carried(drop->mimeData(), false));
      FCarried.reset();
      if (items.empty()) {
        drop->ignore();
        return QObject::eventFilter(watched, event);
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      Guarded([&] {
        if (OnDrop) OnDrop(items);
      });
      return true;
    }
    case QEvent::DragLeave:
      FCarried.reset();
      return QObject::eventFilter(watched, event);
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tk
