/*
 * Paints one horizontal bar per ratio into an image and saves it as a PNG. The image grows with
 * the number of bars: 10 of them make it 40 + 220 + 40 = 300 pixels high.
 */
#include "ratio_chart.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>

void DrawRatioChart(const std::string& path, const std::vector<RatioBar>& bars) {
  const int barHeight = 22, left = 260, width = 900, top = 40;
  QImage image(width, top + static_cast<int>(bars.size()) * barHeight + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  painter.drawText(10, 20, QStringLiteral("frame / raw SDL (or bare window, or Qt) — lower is better; the line marks the target"));
  // This gives (900 - 260 - 60) / 2 = 290 pixels per unit, so a ratio of 1.5 is 435 long; the 60
  // leave room for the figure after the longest bar.
  const double scale = (width - left - 60) / 2.0;  // a ratio of 2 fills the plot
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const RatioBar& bar = bars[i];
    const int y = top + static_cast<int>(i) * barHeight;
    painter.setPen(Qt::black);
    painter.drawText(10, y + 15, QString::fromStdString(bar.label));
    // Only the bar's length is capped; the figure beside it shows the real ratio.
    const double ratio = std::min(bar.ratio, 2.0);
    painter.fillRect(left, y + 3, static_cast<int>(ratio * scale), barHeight - 6,
                     bar.Met() ? QColor(60, 140, 200) : QColor(220, 90, 60));
    painter.drawText(left + static_cast<int>(ratio * scale) + 6, y + 15, QString::fromStdString(Fixed(bar.ratio, 3)));
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    // A target of 2 or more would lie at or past the plot's end, so it gets no line.
    if (bar.target && *bar.target < 2) {
      const int targetX = left + static_cast<int>(*bar.target * scale);
      painter.drawLine(targetX, y, targetX, y + barHeight);
    }
  }
  // The painter has to let go of the image before it is saved.
  painter.end();
  image.save(QString::fromStdString(path), "PNG");
}
