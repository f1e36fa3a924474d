/*
 * Writes the benchmark's markdown report and has its chart drawn. The machine's description comes
 * first, then one table per section, while the sections' bars are gathered in the same order and
 * handed to the chart at the end. The report refers to the chart by its bare name, so both files
 * must stay in one folder.
 */
#include "report.h"

#include <QtGlobal>
#include <SDL.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "ratio_chart.h"

namespace {

// Takes the first line that starts with the key and returns what follows its colon, leading blanks
// included, which is why the caller writes no space after "processor:". A missing file or key
// gives "?".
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
  // Asks the SDL library loaded at run time, which may differ from the headers compiled against.
  SDL_GetVersion(&sdl);
  std::ostringstream out;
  // The version numbers are bytes; without int() the stream would write them as characters.
  out << "- processor:" << firstLineWith("/proc/cpuinfo", "model name") << ", " << std::thread::hardware_concurrency()
      << " cores\n- memory:" << firstLineWith("/proc/meminfo", "MemTotal") << "\n- system: " << name.sysname << " "
      << name.release << " " << name.machine << "\n- SDL " << int(sdl.major) << "." << int(sdl.minor) << "."
      << int(sdl.patch) << ", Qt " << qVersion() << ", X server: Xvfb with Mesa\n";
  return out.str();
}

const char* rule(Align align) { return align == Align::Right ? "---:" : "---"; }

void writeTable(std::ostream& out, const Section& section) {
  out << "## " << section.title << "\n\n";
  if (!section.note.empty()) out << section.note << "\n\n";
  // The target and met columns are added here, so a row needs exactly one cell per entry of
  // columns, or its target slips under another header.
  out << "|";
  for (const Column& column : section.columns) out << " " << column.header << " |";
  out << " " << section.targetColumn.header << " | met |\n|";
  for (const Column& column : section.columns) out << " " << rule(column.align) << " |";
  out << " " << rule(section.targetColumn.align) << " | --- |\n";
  for (const Row& row : section.rows) {
    out << "|";
    for (const std::string& cell : row.cells) out << " " << cell << " |";
    // An empty optional means no target and shows "-"; only a false value is a miss.
    out << " " << row.target << " | " << (!row.met ? "-" : *row.met ? "yes" : "**no**") << " |\n";
  }
  out << "\n";
}

}  // namespace

void WriteReport(const std::string& folder, const std::vector<Section>& sections) {
  std::ofstream out(folder + "/report.md");
  out << "# TSdlFrame benchmarks\n\nMeasured side by side in one run; each figure is a median over repetitions. "
         "Timing here is information, never a pass/fail test.\n\n## Machine\n\n"
      << machine() << "\n![ratios](ratios.png)\n\n";
  std::vector<RatioBar> bars;
  for (const Section& section : sections) {
    // Skipping here also keeps the section's bars out of the chart.
    if (section.rows.empty()) continue;
    writeTable(out, section);
    bars.insert(bars.end(), section.bars.begin(), section.bars.end());
  }
  DrawRatioChart(folder + "/ratios.png", bars);
}
