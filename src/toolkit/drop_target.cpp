#include "drop_target.h"

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include "guard.h"

namespace tk {
namespace {

// file:///path, file://localhost/path and file://<this host>/path name local files, as X11
// programs read text/uri-list.
bool OnThisHost(const QUrl& url) {
  const QString host = url.host();
  if (host.isEmpty() || host == QLatin1String("localhost")) return true;
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && host == QString::fromLocal8Bit(name);
}

}  // namespace

TDroppedItems DroppedItemsOf(const QMimeData& data, TDropOffer offer) {
  TDroppedItems items;
  if (offer.files && data.hasUrls()) {
    for (const QUrl& url : data.urls())
      if (url.isLocalFile() && OnThisHost(url)) items.files.push_back(url.path(QUrl::FullyDecoded).toStdString());
    if (!items.files.empty()) return items;
  }
  if (offer.text && data.hasText()) {
    for (const QString& line : data.text().split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
      items.texts.push_back(line.toStdString());
  }
  return items;
}

TDropTarget::TDropTarget(QWidget& control) : QObject(&control) {
  control.setAcceptDrops(true);
  control.installEventFilter(this);
}

TDroppedItems TDropTarget::Taken(const QMimeData* data) const {
  TDropOffer offer;
  Guarded([&] {
    if (OnDragOver) offer = OnDragOver();
  });
  return data ? DroppedItemsOf(*data, offer) : TDroppedItems{};
}

bool TDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Refused: the control's own handling (and whoever else filters its events, such as a
      // form editor) sees the drag as if there were no drop target.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (Taken(drag->mimeData()).empty()) {
        drag->ignore();
        return QObject::eventFilter(watched, event);
      }
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const TDroppedItems items = Taken(drop->mimeData());
      if (items.empty()) {
        drop->ignore();
        return QObject::eventFilter(watched, event);
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      Guarded([&] {
        if (OnDropFiles) OnDropFiles(items);
      });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tk
