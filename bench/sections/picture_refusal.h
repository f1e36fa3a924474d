#pragma once
// How long the loader takes to finish with each file that attacks the decoder through what is
// not pixels (text, palette suggestions, empty image data chunks): loaded or refused.
#include <string>
#include <vector>

#include "report.h"

// Writes each attack file into `tempFolder` (an existing folder; about a gigabyte of mostly
// sparse files, removed again) and times the loader on it.
std::vector<RefusalRow> MeasurePictureRefusals(const std::string& tempFolder);
