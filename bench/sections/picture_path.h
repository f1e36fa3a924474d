#pragma once
// The whole path of a picture: loaded, added to the frame, drawn and shown, against SDL_image and
// raw SDL 2 on the same window.
#include <string>

#include "section.h"
#include "surfaces.h"

Section PicturePath(const BenchSurface& software, const std::string& picture);
