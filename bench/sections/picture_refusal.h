#pragma once
// How long the loader takes to finish with each file that attacks the decoder through what is
// not pixels (text, palette suggestions, empty image data chunks): loaded or refused, each
// within a second.
#include <string>

#include "section.h"

// Writes each attack file into `tempFolder` (an existing folder; about a gigabyte of mostly
// sparse files, removed again) and times the loader on it.
Section PictureRefusals(const std::string& tempFolder);
