/*
 * Builds a failed assertion's message, cut to 511 characters, and throws it, naming the file
 * without its directories: "src/a.cpp" becomes "a.cpp".
 */
#include "exceptions.h"

#include <cstdio>
#include <string_view>

namespace tk {

void AssertionFailed(const char* message, const char* file, int line) {
  std::string_view name(file);
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  char text[512];
  std::snprintf(text, sizeof text, "%s (%.*s, line %d)", message, static_cast<int>(name.size()), name.data(), line);
  throw EAssertionFailed(text);
}

}  // namespace tk
