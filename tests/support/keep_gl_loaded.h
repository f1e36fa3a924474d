#pragma once
// SDL unloads the OpenGL libraries when its video sub-system stops, before LeakSanitizer looks:
// their one-time allocations would then come from an unknown module that no suppression can
// name. In the sanitizer build this loads them for good, so they keep their names.
#ifdef SDLFRAME_SANITIZE
#include <dlfcn.h>
#endif

namespace testsupport {

inline void KeepOpenGlLibrariesLoaded() {
#ifdef SDLFRAME_SANITIZE
  for (const char* library : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

}  // namespace testsupport
