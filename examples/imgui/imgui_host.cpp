#include "imgui_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

ImGuiHost::ImGuiHost() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No imgui.ini: the panel starts the same way every time.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
}

ImGuiHost::~ImGuiHost() { ImGui::DestroyContext(); }

void ImGuiHost::RunFrame(const std::function<void()>& widgets) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) ImGui_ImplSDL2_ProcessEvent(&event);
  NewRendererFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  widgets();
  ImGui::Render();
  Present(ImGui::GetDrawData());
}
