#pragma once
// Text in the X selections' oldest form, STRING (Latin-1), made from the bytes a program copied as
// UTF-8, without decoding them into the toolkit's strings: a large copy is read once.
#include <string>
#include <string_view>

namespace tk {

// Each UTF-8 character below U+0100 as its one byte, every other character as "?" (as the toolkit
// writes one Latin-1 lacks); a byte that starts no well-formed UTF-8 character stays as it is, the
// program's text being most likely Latin-1 already there.
std::string Latin1Of(std::string_view utf8);

}  // namespace tk
