/*
 * Turns pairs of figures into a report section, one table row per comparison with its ratio and
 * verdict.
 */
#include "comparison.h"

Section CompareSection(std::string title, std::string frameColumn, std::string otherColumn,
                       const std::vector<Comparison>& rows, std::string note) {
  Section section{std::move(title), std::move(note),
                  {{"measurement", Align::Left}, {std::move(frameColumn)}, {std::move(otherColumn)}, {"ratio"}},
                  {"target", Align::Right}};
  for (const Comparison& row : rows) {
    const double ratio = row.Ratio();
    std::vector<std::string> cells{row.name, Fixed(row.frame, 3) + " " + row.unit, Fixed(row.other, 3) + " " + row.unit, Fixed(ratio, 3)};
    // Such a row gets no verdict and no bar: 3 against 2 with target 0 shows 1.500 and "-".
    if (row.target <= 0) {  // information only
      section.rows.push_back({std::move(cells), "-", std::nullopt});
      continue;
    }
    // The unrounded ratio is judged: 1.5004 is shown as 1.500 and still misses a target of 1.5.
    section.rows.push_back({std::move(cells), "<= " + Fixed(row.target, 2), ratio <= row.target});
    section.bars.push_back({row.name, ratio, row.target});
  }
  return section;
}
