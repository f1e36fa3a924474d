#pragma once
// ImGui drawn by ImGui's OpenGL 3 backend on an OpenGL context of the program's own, made with
// SDL_GL_CreateContext on the frame's window. The frame must be of type OpenGL and have made its
// renderer (Available), which wraps its window for OpenGL. The window must outlive this object.
#include <SDL_video.h>

#include "imgui_host.h"

class ImGuiOnOpenGL3 final : public ImGuiHost {
 public:
  // Throws std::runtime_error with SDL's or ImGui's reason when no context can be made.
  ImGuiOnOpenGL3(SDL_Window* window, float scale);
  ~ImGuiOnOpenGL3() override;

 private:
  void NewRendererFrame() override;
  void Present(ImDrawData* drawData) override;

  SDL_Window* const FWindow;  // not owned
  SDL_GLContext FContext = nullptr;
};
