#pragma once
// The forms X clients ask a selection's text in, made from the bytes a program copied as UTF-8
// without decoding them into the toolkit's strings: the bytes stay exactly as given, and a large
// copy is read once. No toolkit call: the selection keeper makes them on its own thread too.
#include <string>
#include <string_view>

#include "selection_keeper.h"

namespace tk {

// UTF8_STRING, TEXT and text/plain;charset=utf-8 (the bytes as given, also when they are no
// UTF-8), text/plain (the same, the desktop's encoding), STRING (their Latin-1 reading, below).
TSelectionContent Utf8TextContent(std::string bytes);

// Each UTF-8 character below U+0100 as its one byte, every other character as "?" (as the toolkit
// writes one Latin-1 lacks); a byte that starts no well-formed UTF-8 character stays as it is, the
// program's text being most likely Latin-1 already there.
std::string Latin1Of(std::string_view utf8);

}  // namespace tk
