#pragma once
// Where a test may step into a picture load: with nothing hooked, each check costs a load and a
// branch. Not installed: only the tests set them. A test sets them on its own thread while a load
// runs on another (Project1's load thread is never waited for), so each is an atomic read once per
// load.
#include <atomic>
#include <memory>

namespace sdl {
class TByteSource;
}

namespace sdl::seam {

// Runs on the loading thread, with the path, after a file's chunks and size were checked and
// before it is decoded: a test rewrites the file there.
using TBetweenCheckAndDecode = void (*)(const char* file);
void SetBetweenCheckAndDecode(TBetweenCheckAndDecode hook);

// Takes the bytes of a file being loaded and gives back the bytes the loader reads instead: a
// test's source that fails with an error of the system's, or blocks as a stalled file system does.
using TFileSource = std::unique_ptr<TByteSource> (*)(std::unique_ptr<TByteSource> file);
void SetFileSource(TFileSource hook);

namespace detail {
extern std::atomic<TBetweenCheckAndDecode> betweenCheckAndDecode;
extern std::atomic<TFileSource> fileSource;
}  // namespace detail

}  // namespace sdl::seam
