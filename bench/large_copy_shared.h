#pragma once
// What both sides of the large-copy benchmark share (the frame's in sections/large_copy.cpp, SDL's
// own window in clipboard_probe.cpp): the text copied and the paste by another program.
#include <cstddef>
#include <functional>
#include <string>

// UTF-8 text of `bytes` bytes, lines of ASCII and of other scripts, as a large document is.
std::string LargeCopyText(std::size_t bytes);
// Pastes the clipboard with xclip, started as another program, and reads its output to the end,
// calling `pump` between reads (an owner that answers only on its UI thread needs that). Returns
// what xclip wrote; throws std::runtime_error when it cannot be started.
std::string PasteWithXclip(const std::function<void()>& pump);
