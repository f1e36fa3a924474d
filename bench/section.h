#pragma once
// What every benchmark section returns and the report only lays out: a table whose rows each
// carry their own target and whether it was met, a note, and the ratios the section adds to the
// chart. A section decides its figures, their formatting and its targets; nothing else does.
#include <optional>
#include <string>
#include <vector>

enum class Align { Left, Right };

struct Column {
  std::string header;
  Align align = Align::Right;
};

struct Row {
  std::vector<std::string> cells;  // one per column of the section
  std::string target = "-";        // as the table shows it
  std::optional<bool> met;         // none: information only, no target
};

// One bar of the ratio chart, frame / the other side. The chart shows ratios up to 2.
struct RatioBar {
  std::string label;
  double ratio = 0;
  std::optional<double> target;  // the highest ratio that meets it; none: information only
  bool Met() const { return !target || ratio <= *target; }
};

struct Section {
  std::string title;
  std::string note;             // a paragraph above the table; may be empty
  std::vector<Column> columns;  // the columns of the cells
  Column targetColumn{"target", Align::Left};
  std::vector<Row> rows;        // a section without rows is left out of the report
  std::vector<RatioBar> bars;
};

// A number with a fixed count of decimals, as the tables show figures.
std::string Fixed(double value, int decimals);
