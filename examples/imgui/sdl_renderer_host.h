#pragma once
// ImGui drawn with the SDL renderer the frame made on its window (ImGui's SDL renderer backend).
// The renderer must outlive this object.
#include "imgui_host.h"

struct SDL_Window;
struct SDL_Renderer;

class ImGuiOnSdlRenderer final : public ImGuiHost {
 public:
  ImGuiOnSdlRenderer(SDL_Window* window, SDL_Renderer* renderer, float scale);
  ~ImGuiOnSdlRenderer() override;

 private:
  void NewRendererFrame() override;
  void Present(ImDrawData* drawData) override;

  SDL_Renderer* const FRenderer;  // not owned
};
