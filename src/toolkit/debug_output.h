#pragma once
// The debug output channel: plain text lines, on standard error unless a sink is set.
#include <functional>
#include <string>
#include <string_view>

namespace tk {

using DebugSink = std::function<void(std::string_view line)>;

void OutputDebugString(std::string_view line);

// Sends every later line to `sink` (none: standard error); returns the sink in place before.
DebugSink SetDebugSink(DebugSink sink);

// Collects the debug lines written while it lives.
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::string& Text() const { return FText; }
  bool Contains(std::string_view part) const { return FText.find(part) != std::string::npos; }
  int Lines() const { return FLines; }

 private:
  std::string FText;
  int FLines = 0;
  DebugSink FPrevious;
};

}  // namespace tk
