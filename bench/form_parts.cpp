/*
 * Builds the plain Qt widgets that stand beside or in place of frames: a view whose timer asks for
 * a repaint about every 16 ms, and a panel of form rows.
 */
#include "form_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

RasterView::RasterView() {
  // Qt then leaves out erasing the background, which holds only while paintEvent fills the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { update(); });
  FTimer.start(16);
}

void RasterView::SetRunning(bool running) {
  if (running)
    FTimer.start(16);
  else
    FTimer.stop();
}

void RasterView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Green alternates between 41 and 40, so that each paint changes the pixels.
  painter.fillRect(rect(), QColor(20, 40 + (++FFrames % 2), 80));
}

QWidget* OrdinaryPanel() {
  auto* const panel = new QWidget;
  auto* const rows = new QFormLayout(panel);
  // Four widgets share the line and the button has its own row: 10 x 5 = 50.
  for (int i = 0; i < 10; ++i) {  // 5 widgets a row
    auto* const line = new QWidget;
    auto* const lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addWidget(new QLineEdit(QStringLiteral("value %1").arg(i)));
    lineLayout->addWidget(new QCheckBox(QStringLiteral("on")));
    lineLayout->addWidget(new QSpinBox);
    auto* const choice = new QComboBox;
    choice->addItems({QStringLiteral("one"), QStringLiteral("two")});
    lineLayout->addWidget(choice);
    rows->addRow(QStringLiteral("property %1").arg(i), line);
    rows->addRow(new QPushButton(QStringLiteral("apply %1").arg(i)));
  }
  return panel;
}
