# Finds libxcb's MIT-SHM extension (Debian: libxcb-shm0-dev), which CMake's FindX11 does not
# cover, and makes the imported target XcbShm::XcbShm. Installed with the package, for the
# static libraries' users to find the same way.
find_path(XcbShm_INCLUDE_DIR xcb/shm.h)
find_library(XcbShm_LIBRARY xcb-shm)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(XcbShm REQUIRED_VARS XcbShm_LIBRARY XcbShm_INCLUDE_DIR)
if(XcbShm_FOUND AND NOT TARGET XcbShm::XcbShm)
  add_library(XcbShm::XcbShm UNKNOWN IMPORTED)
  set_target_properties(XcbShm::XcbShm PROPERTIES IMPORTED_LOCATION "${XcbShm_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${XcbShm_INCLUDE_DIR}")
endif()
mark_as_advanced(XcbShm_INCLUDE_DIR XcbShm_LIBRARY)
