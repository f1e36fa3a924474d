#pragma once
// Drops on a control: at every step of a drag the control says what it takes now, files or text,
// and the drag is refused over it when it takes none of what is offered; a drop hands it the
// files as local paths (the file system's bytes, decoded from the drag's text/uri-list as X11
// programs decode it, uri_list.h) or the text, line by line, as X11 programs receive dropped text.
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace tk {

// What a control accepts of a drag at this step.
struct TAcceptedDrops {
  bool files = false;
  bool text = false;
};

struct TDroppedItems {
  std::vector<std::string> files;  // local paths: the file system's bytes, not necessarily UTF-8
  std::vector<std::string> texts;  // the text's non-empty lines, UTF-8
  bool empty() const { return files.empty() && texts.empty(); }
};

class TDropTarget : public QObject {
 public:
  // Makes the control a drop target, for as long as this object, a child of the control, lives.
  explicit TDropTarget(QWidget& control);

  // Asked as a drag enters the control and at each move over it.
  std::function<TAcceptedDrops()> OnDragOver;
  // Called with what was dropped, files or text; never with nothing. Local files when the control
  // takes files and some are offered, otherwise text when it takes text; a file URL naming
  // another host is no file.
  std::function<void(const TDroppedItems&)> OnDrop;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDroppedItems Taken(const TDroppedItems& carried) const;
  const TDroppedItems& Carried(const QMimeData* data, bool entering);

  std::optional<TDroppedItems> FCarried;  // what the drag over the control carries
};

}  // namespace tk
