#pragma once
// Instructions per drawing call, counted by callgrind: CountInstructions runs each operation
// through the frame and through SDL 2 between callgrind client requests (outside valgrind it
// only runs them); InstructionCounts reads the dumps of such a run. Target: the frame at most
// 3 % over SDL's own instructions per call; handing over input is information only (its time has
// the target).
#include <string>

#include "section.h"
#include "surfaces.h"

void CountInstructions(const BenchSurface& software);
// Without a folder of dumps, or with no dumps in it, the section has no rows.
Section InstructionCounts(const std::string& dumpFolder);
