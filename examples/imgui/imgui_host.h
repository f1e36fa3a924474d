#pragma once
// Dear ImGui on an SDL window and renderer that belong to someone else (here a TSdlFrame): its
// SDL 2 platform backend reads SDL's events and SDL's mouse and keyboard state, its SDL renderer
// backend draws with the renderer. The ImGui context lives as long as this object; the window and
// the renderer must outlive it.
#include <functional>

struct SDL_Window;
struct SDL_Renderer;

class ImGuiHost {
 public:
  ImGuiHost(SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiHost();
  ImGuiHost(const ImGuiHost&) = delete;
  ImGuiHost& operator=(const ImGuiHost&) = delete;

  // One turn of ImGui's usual loop: SDL's events, a new frame built by `widgets`, drawn and presented.
  void RunFrame(const std::function<void()>& widgets);

 private:
  SDL_Renderer* const FRenderer;  // not owned
};
