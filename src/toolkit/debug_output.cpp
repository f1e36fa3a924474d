/*
 * Sends debug lines to one shared sink, or standard error while none is set; a capture installs
 * itself there and later restores its predecessor.
 */
#include "debug_output.h"

#include <cstdio>

namespace tk {
namespace {

DebugSink& currentSink() {
  static DebugSink sink;
  return sink;
}

}  // namespace

void OutputDebugString(std::string_view line) {
  if (const DebugSink& sink = currentSink()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

DebugSink SetDebugSink(DebugSink sink) {
  DebugSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

// Nested captures must end in reverse order, because each puts back the sink it found.
DebugCapture::DebugCapture()
    : FPrevious(SetDebugSink([this](std::string_view line) {
        FText.append(line);
        FText.push_back('\n');
        ++FLines;
      })) {}

DebugCapture::~DebugCapture() { SetDebugSink(std::move(FPrevious)); }

}  // namespace tk
