#pragma once
// What both sides of the large-copy benchmark share (the frame's in sections/large_copy.cpp, SDL's
// own window in clipboard_probe.cpp): the text copied and the paste by another program.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// UTF-8 text of `bytes` bytes, lines of ASCII and of other scripts, as a large document is.
std::string LargeCopyText(std::size_t bytes);
// Pastes the clipboard with xclip, started as another program, and reads its output to the end,
// calling `pump` between reads (an owner that answers only on its UI thread needs that). Returns
// what xclip wrote; throws std::runtime_error when it cannot be started.
std::string PasteWithXclip(const std::function<void()>& pump);

// The medians, in milliseconds, of hosted code's copy, another program's paste and hosted code's
// own paste of the text.
struct TLargeCopyTimes {
  double copy = 0, paste = 0, get = 0;
};
// Copies the text through SDL `runs` times (after one run to warm up), each time pasted by xclip
// (calling `pump` meanwhile) and by SDL_GetClipboardText; the reason when the text came back changed.
struct TLargeCopyResult {
  TLargeCopyTimes times;
  std::optional<std::string> failure;
};
TLargeCopyResult TimeLargeCopies(const std::string& text, int runs, const std::function<void()>& pump);
