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

// Everything a control may take from the drag: its local files and its text, line by line.
TDroppedItems CarriedBy(const QMimeData& data) {
  TDroppedItems items;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls())
      if (url.isLocalFile() && OnThisHost(url)) items.files.push_back(url.path(QUrl::FullyDecoded).toStdString());
  }
  if (data.hasText()) {
    for (const QString& line : data.text().split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
      items.texts.push_back(line.toStdString());
  }
  return items;
}

// What of that a control taking `offer` takes.
TDroppedItems TakenOf(const TDroppedItems& carried, TDropOffer offer) {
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
  TDropOffer offer;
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
        if (OnDropFiles) OnDropFiles(items);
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
