#pragma once
// Instructions per drawing call, counted by callgrind: CountInstructions runs each operation
// through the frame and through SDL 2 between callgrind client requests (outside valgrind it
// only runs them); ReadInstructionCounts reads the dumps of such a run.
#include <string>
#include <vector>

#include "report.h"
#include "surfaces.h"

void CountInstructions(const BenchSurface& software);
std::vector<InstructionRow> ReadInstructionCounts(const std::string& folder);
