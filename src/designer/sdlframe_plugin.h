#pragma once
// The Qt Designer plugin: TSdlFrame in Designer's widget box (group "SDL"), with its properties
// in the property editor. The same plugin lets QUiLoader build frames from .ui files at run time.
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TSdlFramePlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit TSdlFramePlugin(QObject* parent = nullptr) : QObject(parent) {}

  QString name() const override;
  QString group() const override;
  QIcon icon() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QString domXml() const override;
  bool isContainer() const override { return false; }
  bool isInitialized() const override { return FInitialized; }
  // Designer calls this with its form editor; QUiLoader does not.
  void initialize(QDesignerFormEditorInterface* core) override;
  // In Designer a placeholder that creates no SDL window; elsewhere a working frame.
  QWidget* createWidget(QWidget* parent) override;

 private:
  bool FInitialized = false;
  bool FInDesigner = false;
};
