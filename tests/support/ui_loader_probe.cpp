// A program that knows nothing of TSdlFrame but a .ui file and the Designer plugin: it loads the
// form with QUiLoader, shows it, clears the frame through Qt's meta-object system, grows the form
// and prints what it found, a line each:
//   class / Framerate / Active / RendererType / Anchors / Available / shown RRGGBB / followed W x H
#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QUiLoader>
#include <QWidget>

#include <cstdio>

#include "message_loop.h"
#include "x11_probe.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;  // ui_loader_probe PLUGIN_FOLDER FORM.ui
  QApplication application(argc, argv);
  QUiLoader loader;
  loader.clearPluginPaths();
  loader.addPluginPath(QString::fromLocal8Bit(argv[1]));
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::ReadOnly)) return 3;
  QWidget* const form = loader.load(&file);
  if (!form) {
    std::printf("not loaded: %s\n", loader.errorString().toUtf8().constData());
    return 4;
  }
  QWidget* const frame = form->findChild<QWidget*>(QStringLiteral("SdlFrame1"));
  if (!frame) return 5;
  const auto enumText = [&](const char* property) {
    const QMetaProperty meta = frame->metaObject()->property(frame->metaObject()->indexOfProperty(property));
    return meta.isFlagType() ? meta.enumerator().valueToKeys(frame->property(property).toInt())
                             : QByteArray(meta.enumerator().valueToKey(frame->property(property).toInt()));
  };
  std::printf("class %s\n", frame->metaObject()->className());
  std::printf("Framerate %d\nActive %d\n", frame->property("Framerate").toInt(), frame->property("Active").toBool());
  std::printf("RendererType %s\nAnchors %s\n", enumText("RendererType").constData(), enumText("Anchors").constData());
  form->show();
  std::printf("Available %d\n", msgloop::WaitUntil([&] { return frame->property("Available").toBool(); }, std::chrono::seconds(10)));

  QMetaObject::invokeMethod(frame, "Clear");
  xprobe::Display display;
  unsigned shown = 0xffffff;
  msgloop::WaitUntil([&] { return (shown = display.Grab(frame->winId()).pixel(80, 60) & 0xffffffu) == 0; }, std::chrono::seconds(10));
  std::printf("shown %06x\n", shown);
  form->resize(340, 240);  // anchored on all sides: the frame grows with the form
  msgloop::WaitUntil([&] { return frame->width() == 200; }, std::chrono::seconds(10));
  std::printf("followed %d x %d\n", frame->width(), frame->height());
  delete form;
  return 0;
}
