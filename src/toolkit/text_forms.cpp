#include "text_forms.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tk {
namespace {

// The length of the well-formed UTF-8 character at `at` and its code point; 0 when there is none
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t Character(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, lowest = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, lowest = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, lowest = 0x10000;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string Latin1Of(std::string_view utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char byte = utf8[at];
    if (static_cast<std::uint8_t>(byte) < 0x80) {
      latin1 += byte;
      ++at;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = Character(utf8, at, code);
    if (length == 0) {
      latin1 += byte;
      ++at;
      continue;
    }
    latin1 += code < 0x100 ? static_cast<char>(code) : '?';
    at += length;
  }
  return latin1;
}

TSelectionContent Utf8TextContent(std::string bytes) {
  // ASCII text is the same bytes in both forms: they are shared then.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  auto utf8 = std::make_shared<const std::string>(std::move(bytes));
  const auto string = ascii ? utf8 : std::make_shared<const std::string>(Latin1Of(*utf8));
  return {{"UTF8_STRING", "UTF8_STRING", utf8},
          {"text/plain;charset=utf-8", "text/plain;charset=utf-8", utf8},
          {"TEXT", "UTF8_STRING", utf8},
          {"text/plain", "text/plain", utf8},
          {"STRING", "STRING", string}};
}

}  // namespace tk
