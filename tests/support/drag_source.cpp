// Another program as a drag source: a window titled "Drag source" that starts a drag when pressed,
// carrying the files named on the command line as file URLs (or, after --text, that text; after
// --uri-list, those URIs as they are, one a line: names a file manager writes byte for byte), as a
// file manager does. It prints each action a target offers while the drag moves ("offered copy",
// "offered none") and how the drag ended ("dropped copy", "dropped none"). It keeps running (the
// target reads the dropped data from it after the drop) until its standard input closes.
//   drag_source X Y (FILE... | --text TEXT | --uri-list URI...)
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QUrl>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

const char* NameOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "none";
  }
}

class Source : public QWidget {
 public:
  explicit Source(QStringList arguments) : FArguments(std::move(arguments)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    if (FArguments.value(0) == QLatin1String("--text")) {
      data->setText(FArguments.value(1));
    } else if (FArguments.value(0) == QLatin1String("--uri-list")) {
      QByteArray list;
      for (const QString& uri : FArguments.mid(1)) list += uri.toLatin1() + "\r\n";
      data->setData(QStringLiteral("text/uri-list"), list);
    } else {
      QList<QUrl> urls;
      for (const QString& file : FArguments) urls.append(QUrl::fromLocalFile(file));
      data->setUrls(urls);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
      std::printf("offered %s\n", NameOf(action));
      std::fflush(stdout);
    });
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    std::printf("dropped %s\n", NameOf(result));
    std::fflush(stdout);
  }

 private:
  QStringList FArguments;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.size() < 3) return 2;
  const int x = arguments.takeFirst().toInt();
  const int y = arguments.takeFirst().toInt();
  Source source(arguments);
  source.setWindowTitle(QStringLiteral("Drag source"));
  source.setGeometry(x, y, 120, 120);
  source.show();
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
    char byte;
    if (::read(0, &byte, 1) <= 0) QApplication::quit();
  });
  return application.exec();
}
