#pragma once
// How long the loader takes to finish with each file that attacks the decoder through what is
// not pixels (text, palette suggestions, empty image data chunks): loaded or refused.
#include <cstdint>
#include <string>
#include <vector>

struct RefusalRow {
  std::string file;           // the attack, as its file is named
  std::uint64_t bytes = 0;    // the file's size
  double milliseconds = 0;    // median time of sdl::LoadPicture on it
  std::string outcome;        // "drawn" or the loader's reason
};

// Writes each attack file into `tempFolder` (an existing folder; about a gigabyte of mostly
// sparse files, removed again) and times the loader on it.
std::vector<RefusalRow> MeasurePictureRefusals(const std::string& tempFolder);
