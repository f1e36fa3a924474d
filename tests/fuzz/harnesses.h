#pragma once
// What each fuzzing target does with one input; the regression test runs them on every input
// that ever made one fail.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The chunk check, on the input as a PNG file (the signature added when it is missing).
void PngChunks(const std::uint8_t* data, std::size_t size);
// The whole in-memory path (check, budget, decode), after every chunk's checksum is made right,
// since random bytes almost never carry one and the decoder would stop at the first chunk.
void PngDecode(const std::uint8_t* data, std::size_t size);
// The loader on a file holding the input.
void Loader(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
