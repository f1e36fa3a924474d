// The Qt Designer plugin: what Designer's widget box shows of the frame, the placeholder it puts
// on forms being designed, and forms with frames loaded at run time through QUiLoader.
#include <gtest/gtest.h>

#include <QDesignerFormEditorInterface>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QProcess>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include "frame/sdl_frame.h"
#include "support/gui_test.h"
#include "ui_frame_form.h"

namespace {

// Null stands for two failures: instance() gives null when the library does not load, and
// qobject_cast gives null when its root object lacks the interface. Callers assert on the result
// before using it. The loader is theirs, so its errorString() can still be read for the failure
// message.
QDesignerCustomWidgetInterface* LoadPlugin(QPluginLoader& loader) {
  loader.setFileName(QStringLiteral(DESIGNER_PLUGIN_PATH));
  return qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
}

TEST(DesignerPlugin, OffersTheFrameInTheSdlGroupWithItsHeader) {
  QPluginLoader loader;
  QDesignerCustomWidgetInterface* const plugin = LoadPlugin(loader);
  ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
  EXPECT_EQ(plugin->name(), "TSdlFrame");
  EXPECT_EQ(plugin->group(), "SDL");
  EXPECT_EQ(plugin->includeFile(), "frame/sdl_frame.h");
  EXPECT_FALSE(plugin->icon().isNull());
  EXPECT_FALSE(plugin->toolTip().isEmpty());
  EXPECT_TRUE(plugin->domXml().contains("class=\"TSdlFrame\""));
  EXPECT_FALSE(plugin->isContainer());
}

TEST(DesignerPlugin, OnAFormBeingDesignedTheFrameIsAPlaceholderWithItsProperties) {
  QPluginLoader loader;
  QDesignerCustomWidgetInterface* const plugin = LoadPlugin(loader);
  ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
  QDesignerFormEditorInterface core;
  // Designer hands a plugin its form editor before it asks for widgets, so the test keeps that
  // order.
  plugin->initialize(&core);
  QWidget form;
  form.resize(300, 200);
  QWidget* const frame = plugin->createWidget(&form);
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(frame->metaObject()->className(), "TSdlFrame");
  frame->setGeometry(0, 0, 160, 120);
  form.show();
  // That no window appears cannot be waited for as a condition, so the event loop runs for a fixed
  // time in which one could have been made.
  testsupport::ProcessEventsFor(std::chrono::milliseconds(100));
  // internalWinId() only reports an id that exists; winId() would create the native window and so
  // defeat the check.
  EXPECT_EQ(frame->internalWinId(), 0u) << "no native window, so no SDL window";
  EXPECT_FALSE(frame->property("Available").toBool());
  EXPECT_EQ(frame->grab().toImage().pixel(80, 60) & 0xffffffu, 0x20242cu) << "the placeholder's colour";
  // What the property editor lists, each of a type it can edit (it has no editor for quint16).
  for (const char* property : {"Framerate", "Active", "RendererType", "Align", "Anchors"}) {
    // An unknown name gives -1, which must stop the test before it is used as an index.
    const int index = frame->metaObject()->indexOfProperty(property);
    ASSERT_GE(index, 0) << property;
    const QMetaProperty meta = frame->metaObject()->property(index);
    EXPECT_TRUE(meta.isWritable() && meta.isDesignable()) << property;
    // isEnumType() holds for flag types as well as plain enumerations.
    EXPECT_TRUE(meta.isEnumType() || meta.typeId() == QMetaType::Int || meta.typeId() == QMetaType::Bool) << property;
  }
  const QMetaProperty type = frame->metaObject()->property(frame->metaObject()->indexOfProperty("RendererType"));
  EXPECT_TRUE(type.isEnumType());
  // Ties the name to its number: reordering the enumerators fails here.
  EXPECT_STREQ(type.enumerator().valueToKey(2), "rtOpenGL");
  // setProperty() returns true only for a declared property; a misspelt name would become a
  // dynamic property and return false.
  EXPECT_TRUE(frame->setProperty("Framerate", 60));
  EXPECT_EQ(frame->property("Framerate").toInt(), 60);
}

// The loading runs in a process of its own, and its output is compared as one text, so the order
// of the lines counts too. QProcess keeps the two output channels apart, so a single warning on
// standard error fails the last check.
TEST(DesignerPlugin, AFormLoadedWithQUiLoaderHasAWorkingFrameWithTheStoredValues) {
  QProcess probe;
  probe.start(UI_LOADER_PROBE_PATH, {QStringLiteral(DESIGNER_PLUGIN_FOLDER), QStringLiteral(FRAME_FORM_UI)});
  // False if the probe could not start or is still running after 60 seconds.
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.exitCode(), 0);
  EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
            "class TSdlFrame\nFramerate 30\nActive 1\nRendererType rtOpenGL\nAnchors akLeft|akTop|akRight|akBottom\n"
            "Available 1\nshown 000000\nfollowed 200 x 160\n");
  EXPECT_EQ(probe.readAllStandardError().toStdString(), "");
}

// Here setupUi() creates the frame from the compiled class, without loading the plugin. The stored
// values must hold before the form is shown; only the renderer is waited for afterwards.
TEST(DesignerPlugin, AFormWrittenByDesignerBuildsWithUic) {
  QWidget form;
  Ui::LoadedForm layout;
  layout.setupUi(&form);
  TSdlFrame* const frame = layout.SdlFrame1;
  EXPECT_EQ(frame->Framerate(), 30);
  EXPECT_TRUE(frame->Active());
  EXPECT_EQ(frame->RendererType(), TSdlFrame::rtOpenGL);
  EXPECT_EQ(frame->Anchors(), tk::TCustomControl::TAnchors(tk::TCustomControl::akLeft | tk::TCustomControl::akTop |
                                                            tk::TCustomControl::akRight | tk::TCustomControl::akBottom));
  form.show();
  EXPECT_TRUE(testsupport::WaitUntil([&] { return frame->Available(); }));
}

}  // namespace
