# Installing the libraries, their public headers (under include/SdlFrame) and a CMake package
# (SdlFrameConfig.cmake, its version file and the exported targets SdlFrame::SdlFrame,
# SdlFrame::Toolkit, SdlFrame::Binding, SdlFrame::Picture). The test seam is not part of any of them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SDLFRAME_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/SdlFrame)
set(SDLFRAME_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SdlFrame)

install(TARGETS sdlframe sdlframe_toolkit sdlframe_binding sdlframe_picture EXPORT SdlFrameTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${SDLFRAME_INCLUDE_DIR})

install(FILES
  src/binding/rect.h src/binding/owned_surface.h src/binding/sdl.h
  src/binding/sdl_13.h src/binding/sdl_additions.h src/binding/sdl_input.h src/binding/sdl_text_input.h
  DESTINATION ${SDLFRAME_INCLUDE_DIR}/binding COMPONENT dev)
install(FILES
  src/picture/byte_source.h src/picture/picture_failure.h src/picture/png_chunks.h src/picture/png_reader.h
  src/picture/picture_loader.h
  DESTINATION ${SDLFRAME_INCLUDE_DIR}/picture COMPONENT dev)
install(FILES
  src/toolkit/after_turn.h src/toolkit/application.h src/toolkit/controls.h src/toolkit/custom_control.h src/toolkit/debug_output.h
  src/toolkit/events.h src/toolkit/exceptions.h src/toolkit/native_input.h src/toolkit/guard.h src/toolkit/list.h src/toolkit/timer.h
  src/toolkit/window_system.h
  DESTINATION ${SDLFRAME_INCLUDE_DIR}/toolkit COMPONENT dev)
install(FILES src/frame/sdl_frame.h src/frame/frame_mailbox.h DESTINATION ${SDLFRAME_INCLUDE_DIR}/frame COMPONENT dev)

install(EXPORT SdlFrameTargets NAMESPACE SdlFrame:: DESTINATION ${SDLFRAME_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/SdlFrameConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/SdlFrameConfig.cmake
  INSTALL_DESTINATION ${SDLFRAME_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/SdlFrameConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/SdlFrameConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/SdlFrameConfigVersion.cmake
  cmake/FindXcbShm.cmake DESTINATION ${SDLFRAME_CMAKE_DIR} COMPONENT dev)
