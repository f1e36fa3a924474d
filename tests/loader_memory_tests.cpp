// Every allocation of a picture load failing in turn, in SDL, libpng and zlib (all through SDL's
// allocator) and in the loader's own C++ code: each is reported as memory, with everything
// freed, and the process goes on. A program of its own, since it replaces operator new.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_set>

#include "picture/picture_loader.h"
#include "support/gui_test.h"

namespace {

// C++ allocations counted on this thread while `counting`, the `failAt`th of them failing.
thread_local bool counting = false;
thread_local long newCalls = 0, deleteCalls = 0, failAt = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting && ++newCalls == failAt) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  if (counting && block) ++deleteCalls;
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// SDL's allocator (libpng's and zlib's too, which the decoder hands it) counting its calls, the
// `failAt`th failing, and keeping the blocks it gave out and that are not freed yet.
struct SdlAllocations {
  static inline long calls = 0, failAt = 0;
  static inline std::unordered_set<void*> live;

  SdlAllocations() {
    // SDL keeps an error text per thread, made the first time an error is set: made now, so that
    // it is no allocation of the load's.
    ::SDL_SetError("none");
    ::SDL_ClearError();
    ::SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
    ::SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
  }
  ~SdlAllocations() { ::SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree); }

  static void* Keep(void* block) {
    if (block) live.insert(block);
    return block;
  }
  static bool Fails() { return ++calls == failAt; }
  static void* Malloc(std::size_t size) { return Fails() ? nullptr : Keep(std::malloc(size)); }
  static void* Calloc(std::size_t count, std::size_t size) { return Fails() ? nullptr : Keep(std::calloc(count, size)); }
  static void* Realloc(void* block, std::size_t size) {
    if (Fails()) return nullptr;
    live.erase(block);
    return Keep(std::realloc(block, size));
  }
  static void Free(void* block) {
    live.erase(block);
    std::free(block);
  }

  SDL_malloc_func FMalloc = nullptr;
  SDL_calloc_func FCalloc = nullptr;
  SDL_realloc_func FRealloc = nullptr;
  SDL_free_func FFree = nullptr;
};

// The small pictures of the table: truecolour, palette with transparency, interlaced.
const char* const Pictures[] = {"pngsuite/basn2c08.png", "pngsuite/ftbbn3p08.png", "pngsuite/ibasn0g08.png"};

TEST(LoaderMemory, EveryFailingAllocationOfSdlLibpngOrZlibIsReportedWithEverythingFreed) {
  for (const char* name : Pictures) {
    const std::string path = testsupport::TestData(name);
    const SdlAllocations allocations;
    (void)sdl::LoadPicture(path.c_str());  // whatever SDL makes once for the first picture of a kind
    SdlAllocations::calls = 0;
    SdlAllocations::failAt = 0;
    const bool loads = sdl::LoadPicture(path.c_str()).surface != nullptr;
    const long last = SdlAllocations::calls;
    ASSERT_TRUE(loads) << name;
    ASSERT_GT(last, 5) << name;
    std::printf("  %s: %ld allocations, each failing in turn\n", name, last);
    for (long n = 1; n <= last; ++n) {
      SdlAllocations::calls = 0;
      SdlAllocations::failAt = n;
      SdlAllocations::live.clear();
      const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
      EXPECT_EQ(picture.surface, nullptr) << name << ", allocation " << n << " of " << last;
      EXPECT_EQ(picture.error.rfind("not enough memory for ", 0), 0u) << name << ", allocation " << n << ": " << picture.error;
      EXPECT_TRUE(SdlAllocations::live.empty()) << name << ", allocation " << n << ": " << SdlAllocations::live.size() << " blocks left";
    }
    SdlAllocations::failAt = 0;
  }
}

TEST(LoaderMemory, EveryFailingAllocationOfTheLoadersOwnIsReportedWithEverythingFreed) {
  const std::string path = testsupport::TestData(Pictures[0]);
  const auto load = [&](long fail, long& news, long& deletes) {
    newCalls = deleteCalls = 0;
    failAt = fail;
    counting = true;
    bool loaded = false;
    std::string error;
    {
      sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
      loaded = picture.surface != nullptr;
      counting = false;
      error = picture.error;  // copied uncounted; the picture's own text is freed, counted, below
      counting = true;
    }
    counting = false;
    news = newCalls;
    deletes = deleteCalls;
    return std::make_pair(loaded, error);
  };
  long news = 0, deletes = 0;
  ASSERT_TRUE(load(0, news, deletes).first);
  const long last = news;
  ASSERT_GT(last, 0);
  std::printf("  %s: %ld allocations, each failing in turn\n", Pictures[0], last);
  for (long n = 1; n <= last; ++n) {
    const auto [loaded, error] = load(n, news, deletes);
    EXPECT_FALSE(loaded) << "allocation " << n << " of " << last;
    EXPECT_EQ(error.rfind("not enough memory for ", 0), 0u) << "allocation " << n << ": " << error;
    EXPECT_EQ(news - 1, deletes) << "allocation " << n << ": every block but the failed one is freed";
  }
}

}  // namespace
