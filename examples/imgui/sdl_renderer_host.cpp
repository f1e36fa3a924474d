/*
 * Runs ImGui's SDL platform and renderer backends on a borrowed renderer, which each frame clears,
 * draws on and presents.
 */
#include "sdl_renderer_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

ImGuiOnSdlRenderer::ImGuiOnSdlRenderer(SDL_Window* window, SDL_Renderer* renderer, float scale)
    : ImGuiHost(scale), FRenderer(renderer) {
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiOnSdlRenderer::~ImGuiOnSdlRenderer() {
  // Both backends shut down here because the base destructor, which runs next, destroys the ImGui
  // context they use.
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
}

void ImGuiOnSdlRenderer::NewRendererFrame() { ImGui_ImplSDLRenderer_NewFrame(); }

void ImGuiOnSdlRenderer::Present(ImDrawData* drawData) {
  // SDL_RenderClear fills with the renderer's current draw colour, so it is set before every
  // clear.
  SDL_SetRenderDrawColor(FRenderer, Background[0], Background[1], Background[2], 255);
  SDL_RenderClear(FRenderer);
  ImGui_ImplSDLRenderer_RenderDrawData(drawData);
  SDL_RenderPresent(FRenderer);
}
