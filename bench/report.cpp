#include "report.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <SDL.h>
#include <sys/utsname.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

bool TimerRow::Met() const {
  return std::abs(achieved - requested) <= 0.01 * requested && p99ErrorMs <= 2.0;
}

namespace {

std::string firstLineWith(const char* path, const char* key) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return line.substr(line.find(':') + 1);
  return "?";
}

std::string machine() {
  utsname name{};
  uname(&name);
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  std::ostringstream out;
  out << "- processor:" << firstLineWith("/proc/cpuinfo", "model name") << ", " << std::thread::hardware_concurrency()
      << " cores\n- memory:" << firstLineWith("/proc/meminfo", "MemTotal") << "\n- system: " << name.sysname << " "
      << name.release << " " << name.machine << "\n- SDL " << int(sdl.major) << "." << int(sdl.minor) << "."
      << int(sdl.patch) << ", Qt " << qVersion() << ", X server: Xvfb with Mesa\n";
  return out.str();
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void drawChart(const std::string& path, const std::vector<Section>& sections, const std::vector<ScaleRow>& scaleRows,
               const std::vector<InstructionRow>& instructions) {
  std::vector<std::pair<std::string, Comparison>> bars;
  for (const Section& section : sections)
    for (const Comparison& row : section.rows) bars.emplace_back(row.name, row);
  for (const ScaleRow& row : scaleRows) {
    bars.emplace_back(row.surface + ": software / Qt", Comparison{"", row.software, row.qt, "ms", row.softwareTarget > 0 ? row.softwareTarget : 99});
    bars.emplace_back(row.surface + ": OpenGL / Qt", Comparison{"", row.opengl, row.qt, "ms", 99});
  }
  for (const InstructionRow& row : instructions)
    if (!row.information) bars.emplace_back("instructions " + row.operation, Comparison{"", row.frame, row.raw, "Ir", 1.03});
  const int barHeight = 22, left = 260, width = 900, top = 40;
  QImage image(width, top + static_cast<int>(bars.size()) * barHeight + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  painter.drawText(10, 20, QStringLiteral("frame / raw SDL (or bare window, or Qt) — lower is better; the line marks the target"));
  const double scale = (width - left - 60) / 2.0;  // a ratio of 2 fills the plot
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Comparison& row = bars[i].second;
    const int y = top + static_cast<int>(i) * barHeight;
    painter.setPen(Qt::black);
    painter.drawText(10, y + 15, QString::fromStdString(bars[i].first));
    const double ratio = std::min(row.Ratio(), 2.0);
    painter.fillRect(left, y + 3, static_cast<int>(ratio * scale), barHeight - 6,
                     row.Met() ? QColor(60, 140, 200) : QColor(220, 90, 60));
    painter.drawText(left + static_cast<int>(ratio * scale) + 6, y + 15, QString::fromStdString(fixed(row.Ratio(), 3)));
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    if (row.target < 2) {
      const int targetX = left + static_cast<int>(row.target * scale);
      painter.drawLine(targetX, y, targetX, y + barHeight);
    }
  }
  painter.end();
  image.save(QString::fromStdString(path), "PNG");
}

}  // namespace

void WriteReport(const std::string& folder, const Report& report) {
  std::ofstream out(folder + "/report.md");
  out << "# TSdlFrame benchmarks\n\nMeasured side by side in one run; each figure is a median over repetitions. "
         "Timing here is information, never a pass/fail test.\n\n## Machine\n\n"
      << machine() << "\n![ratios](ratios.png)\n\n";
  for (const Section& section : report.sections) {
    out << "## " << section.title << "\n\n";
    if (!section.note.empty()) out << section.note << "\n\n";
    out << "| measurement | " << section.frameColumn << " | " << section.otherColumn << " | ratio | target | met |\n"
        << "| --- | ---: | ---: | ---: | ---: | --- |\n";
    for (const Comparison& row : section.rows)
      out << "| " << row.name << " | " << fixed(row.frame, 3) << " " << row.unit << " | " << fixed(row.other, 3) << " "
          << row.unit << " | " << fixed(row.Ratio(), 3) << " | <= " << fixed(row.target, 2) << " | "
          << (row.Met() ? "yes" : "**no**") << " |\n";
    out << "\n";
  }
  if (!report.scale.empty()) {
    out << "## Full redraw at scale\n\nA 1024 x 1024 PNG (opaque, except in the last row) scaled over the whole surface "
           "and shown, median of 60 redraws in ms, the four taken in turn; ratios to Qt's raster widget "
           "(`QPainter::drawImage` of the same file, flushed to the X server).\n\n"
        << "| surface | frame, software | frame, OpenGL (llvmpipe) | raw SDL 2, software, same window | Qt raster widget "
           "| software / Qt | OpenGL / Qt | raw SDL / Qt | target (software / Qt) | met |\n"
        << "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | --- | --- |\n";
    for (const ScaleRow& row : report.scale)
      out << "| " << row.surface << " | " << fixed(row.software, 2) << " | " << fixed(row.opengl, 2) << " | "
          << fixed(row.raw, 2) << " | " << fixed(row.qt, 2) << " | " << fixed(row.software / row.qt, 2) << " | "
          << fixed(row.opengl / row.qt, 2) << " | " << fixed(row.raw / row.qt, 2) << " | "
          << (row.softwareTarget > 0 ? "<= " + fixed(row.softwareTarget, 2) : std::string("-")) << " | "
          << (row.softwareTarget > 0 ? (row.Met() ? "yes" : "**no**") : "-") << " |\n";
    out << "\n";
  }
  if (!report.instructions.empty()) {
    out << "## Instructions per call (software renderer, callgrind)\n\nInstructions counted by valgrind's callgrind "
           "over 2000 calls of each operation, the frame against the same SDL 2 calls on the same renderer: "
           "unlike times, these do not move with the machine's noise.\n\n"
        << "| operation | TSdlFrame | raw SDL 2 | ratio | target | met |\n| --- | ---: | ---: | ---: | --- | --- |\n";
    for (const InstructionRow& row : report.instructions)
      out << "| " << row.operation << " | " << fixed(row.frame, 0) << " | " << fixed(row.raw, 0) << " | "
          << fixed(row.Ratio(), 4) << " | " << (row.information ? "- (frame's own: " + fixed(row.frame - row.raw, 0) + ")" : "<= 1.03")
          << " | " << (row.information ? "-" : row.Met() ? "yes" : "**no**") << " |\n";
    out << "\n";
  }
  out << "## Frame timer\n\nTicks counted against the clock at each rate; the error is |interval - 1 s / rate|.\n\n"
      << "| requested /s | achieved /s | ratio | median error | 99th percentile error | target | met |\n"
      << "| ---: | ---: | ---: | ---: | ---: | --- | --- |\n";
  for (const TimerRow& row : report.timer)
    out << "| " << row.requested << " | " << fixed(row.achieved, 2) << " | " << fixed(row.achieved / row.requested, 4)
        << " | " << fixed(row.medianErrorMs, 3) << " ms | " << fixed(row.p99ErrorMs, 3)
        << " ms | within 1%, p99 <= 2 ms | " << (row.Met() ? "yes" : "**no**") << " |\n";
  if (!report.frameRates.rates.empty()) {
    const FrameRatesFigures& rates = report.frameRates;
    out << "\n## " << rates.rates.size() << " frames at 100 frames per second\n\nSoftware frames of 160 x 120 on one "
           "form, each drawing a picture scaled over itself and flipping from its own timer; the share of a core is "
           "this process's CPU time over the wall-clock time (the X server's work not counted).\n\n"
        << "| measurement | measured | target | met |\n| --- | ---: | --- | --- |\n"
        << "| slowest frame | " << fixed(rates.MinRate(), 2) << " /s | within 2 % of 100 | "
        << (rates.MinRate() >= 98 ? "yes" : "**no**") << " |\n"
        << "| fastest frame | " << fixed(rates.MaxRate(), 2) << " /s | within 2 % of 100 | "
        << (rates.MaxRate() <= 102 ? "yes" : "**no**") << " |\n"
        << "| share of a core | " << fixed(rates.cpuShare, 2) << " | - | - |\n";
  }
  out << "\n## Memory\n\n| measurement | measured | limit | met |\n| --- | ---: | ---: | --- |\n";
  for (const MemoryRow& row : report.memory)
    out << "| " << row.name << " | " << fixed(row.measured, 1) << " " << row.unit << " | " << fixed(row.limit, 1) << " "
        << row.unit << " | " << (row.Met() ? "yes" : "**no**") << " |\n";
  if (!report.refusals.empty()) {
    out << "\n## Pictures that attack the decoder through what is not pixels\n\nEach 1 x 1 picture file, written "
           "sparse; the time `LoadPicture` takes to finish with it (median of 5), loaded or refused.\n\n"
        << "| file | size | time | outcome | target | met |\n| --- | ---: | ---: | --- | --- | --- |\n";
    for (const RefusalRow& row : report.refusals)
      out << "| " << row.file << " | " << fixed(static_cast<double>(row.bytes) / 1e6, 1) << " MB | "
          << fixed(row.milliseconds, 1) << " ms | " << row.outcome << " | < 1000 ms | "
          << (row.milliseconds < 1000 ? "yes" : "**no**") << " |\n";
  }
  drawChart(folder + "/ratios.png", report.sections, report.scale, report.instructions);
}
