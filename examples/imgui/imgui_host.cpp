#include "imgui_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

ImGuiHost::ImGuiHost(SDL_Window* window, SDL_Renderer* renderer) : FRenderer(renderer) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No imgui.ini: the panel starts the same way every time.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiHost::~ImGuiHost() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiHost::RunFrame(const std::function<void()>& widgets) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) ImGui_ImplSDL2_ProcessEvent(&event);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  widgets();
  ImGui::Render();
  SDL_SetRenderDrawColor(FRenderer, 30, 40, 55, 255);
  SDL_RenderClear(FRenderer);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(FRenderer);
}
