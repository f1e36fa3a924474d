/*
 * Describes TSdlFrame to whatever loads the plugin and makes frames on request. What initialize
 * records decides what createWidget returns, so it has to run before the first widget is made for
 * that widget to be a placeholder.
 */
#include "sdlframe_plugin.h"

#include <QIcon>

#include "frame/sdl_frame.h"

QString TSdlFramePlugin::name() const { return QStringLiteral("TSdlFrame"); }
QString TSdlFramePlugin::group() const { return QStringLiteral("SDL"); }
QIcon TSdlFramePlugin::icon() const { return QIcon(QStringLiteral(":/sdlframe/sdlframe.png")); }
QString TSdlFramePlugin::toolTip() const { return QStringLiteral("SDL rendering surface"); }
QString TSdlFramePlugin::whatsThis() const {
  return QStringLiteral("A surface drawn on by an SDL 2D renderer, with a frame timer (Framerate, Active) "
                        "and a choice of renderer (RendererType).");
}
QString TSdlFramePlugin::includeFile() const { return QStringLiteral("frame/sdl_frame.h"); }

QString TSdlFramePlugin::domXml() const {
  // The class attribute has to stay equal to name(), which is how the form's XML finds this
  // plugin.
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"TSdlFrame\" name=\"SdlFrame\">\n"
      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>192</width><height>160</height></rect></property>\n"
      " </widget>\n"
      "</ui>\n");
}

void TSdlFramePlugin::initialize(QDesignerFormEditorInterface* core) {
  FInitialized = true;
  // A null core still counts as initialized, but frames then come up working.
  FInDesigner = core != nullptr;
}

QWidget* TSdlFramePlugin::createWidget(QWidget* parent) {
  auto* frame = new TSdlFrame(parent);
  if (FInDesigner) frame->SetDesigning(true);
  return frame;
}
