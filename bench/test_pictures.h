#pragma once
// The PNG files the benchmarks load, written into the report folder.
#include <string>

// A size x size PNG of gradients and noise; with `transparent`, its alpha channel varies too.
// Returns its path.
std::string WriteTestPicture(const std::string& folder, const char* name, int size, bool transparent = false);
