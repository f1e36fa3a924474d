#include "imgui_host.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

ImGuiHost::ImGuiHost(float scale) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No imgui.ini: the panel starts the same way every time.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // The font is made at the scaled size, which keeps its glyphs sharp (io.FontGlobalScale would
  // stretch the 13-pixel ones), with the settings AddFontDefault() uses when given none; every size
  // of the style is scaled with it.
  ImFontConfig font;
  font.SizePixels = 13.0f * scale;
  font.OversampleH = font.OversampleV = 1;
  font.PixelSnapH = true;
  ImGui::GetIO().Fonts->AddFontDefault(&font);
  ImGui::GetStyle().ScaleAllSizes(scale);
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
