#pragma once
// What the benchmark's forms are made of besides frames: an ordinary widget painting itself as
// often as a frame draws, and a panel of ordinary widgets, as a tool's form has beside its view.
#include <QTimer>
#include <QWidget>

// An ordinary raster widget that repaints itself 60 times a second, as the frame draws.
class RasterView : public QWidget {
 public:
  RasterView();
  void SetRunning(bool running);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer FTimer;
  int FFrames = 0;
};

// 50 ordinary widgets in rows of a form layout: line edits, check boxes, spin boxes, combo boxes
// and buttons.
QWidget* OrdinaryPanel();
