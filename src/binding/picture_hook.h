#pragma once
// Where a test may step into a picture load: with nothing hooked, the check costs a load and a
// branch. Not installed: only the tests set it.
namespace sdl::seam {

// Runs on the loading thread, with the path, after a file's chunks and size were checked and
// before it is decoded: a test rewrites the file there.
using TBetweenCheckAndDecode = void (*)(const char* file);
void SetBetweenCheckAndDecode(TBetweenCheckAndDecode hook);

namespace detail {
extern TBetweenCheckAndDecode betweenCheckAndDecode;
}

}  // namespace sdl::seam
