/*
 * Turns a dragged list of URIs into paths the file system can open. Each line passes a chain of
 * checks (file scheme, a host that is this machine, an absolute path) before its path is decoded,
 * and a line that fails one is dropped without affecting the others. Nothing is kept between
 * calls.
 */
#include "uri_list.h"

#include <optional>

#include <unistd.h>

namespace tk {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XY is the byte XY; a '%' not followed by two hexadecimal digits stays as it is, as SDL reads it.
std::string PercentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In "a%20b" the '%' at 1 gives 2 * 16 + 0 = 32, a space, and reading goes on at 'b'.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  return bytes;
}

bool IsThisHost(std::string_view host) {
  if (host.empty() || host == "localhost") return true;
  // The last byte is held back from gethostname, so the name ends in a zero even when cut short.
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && host == name;
}

// The prefix must be given in lower case, since only the text's letters are folded by setting bit
// 0x20; ':' has that bit already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] | 0x20) != prefix[i]) return false;
  return true;
}

// file:/path, file:///path, file://localhost/path, file://<this host>/path.
std::optional<std::string> LocalPathOf(std::string_view uri) {
  if (!StartsWithNoCase(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !IsThisHost(rest.substr(0, slash))) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  // Decoded only after the host is split off, so an encoded slash (%2F) cannot move the boundary
  // between host and path.
  std::string path = PercentDecoded(rest);
  if (path.find('\0') != std::string::npos) return std::nullopt;  // no file has such a name
  return path;
}

}  // namespace

std::vector<std::string> LocalFilesOfUriList(std::string_view uriList) {
  std::vector<std::string> files;
  while (!uriList.empty()) {
    const std::size_t end = uriList.find_first_of("\r\n");
    const std::string_view line = uriList.substr(0, end);
    // CR LF cuts twice: the LF left in front gives an empty line, skipped below. Without a line
    // end the rest is the last line.
    uriList.remove_prefix(end == std::string_view::npos ? uriList.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (auto path = LocalPathOf(line)) files.push_back(std::move(*path));
  }
  return files;
}

}  // namespace tk
