#include "opengl3_host.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <stdexcept>
#include <string>

namespace {

// With SDL's default attributes: on a window SDL did not create, SDL then makes the context on the
// window's own visual (glXCreateContext), as it made the frame's renderer's. A context asked for by
// version or profile is made on the first framebuffer configuration that matches them instead, which
// Mesa makes current on a window the frame's renderer has drawn on without drawing anything
// (glGetString gives null and the backend does not start). The context made has the newest
// compatibility version the driver offers (4.5 on Mesa's llvmpipe); the backend needs 3.0.
SDL_GLContext CreateContext(SDL_Window* window) {
  SDL_GLContext const context = SDL_GL_CreateContext(window);
  if (!context) throw std::runtime_error(std::string("SDL_GL_CreateContext failed: ") + SDL_GetError());
  return context;
}

}  // namespace

ImGuiOnOpenGL3::ImGuiOnOpenGL3(SDL_Window* window, float scale)
    : ImGuiHost(scale), FWindow(window), FContext(CreateContext(window)) {
  SDL_GL_MakeCurrent(FWindow, FContext);
  ImGui_ImplSDL2_InitForOpenGL(FWindow, FContext);
  // The backend loads the OpenGL functions it uses itself (its own loader opens libGL.so.1).
  if (!ImGui_ImplOpenGL3_Init(nullptr)) {  // its default shading language, GLSL 1.30
    ImGui_ImplSDL2_Shutdown();
    SDL_GL_DeleteContext(FContext);
    throw std::runtime_error("ImGui's OpenGL 3 backend did not start: it needs a context of OpenGL 3.0 or later that draws");
  }
}

ImGuiOnOpenGL3::~ImGuiOnOpenGL3() {
  SDL_GL_MakeCurrent(FWindow, FContext);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  SDL_GL_DeleteContext(FContext);
}

// The frame's renderer has an OpenGL context of its own on the same window, which SDL makes
// current whenever the renderer presents (the frame's paint, a new size): this program's context
// is made current again for every frame it draws.
void ImGuiOnOpenGL3::NewRendererFrame() {
  SDL_GL_MakeCurrent(FWindow, FContext);
  ImGui_ImplOpenGL3_NewFrame();
}

// The backend sets the viewport to the window's size in pixels itself; the clear covers the
// whole window whatever the viewport.
void ImGuiOnOpenGL3::Present(ImDrawData* drawData) {
  glClearColor(Background[0] / 255.0f, Background[1] / 255.0f, Background[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(drawData);
  SDL_GL_SwapWindow(FWindow);
}
