#pragma once
// Dear ImGui on an SDL window that belongs to someone else (here a TSdlFrame): its SDL 2 platform
// backend reads SDL's events and SDL's mouse and keyboard state, and a renderer backend draws
// (sdl_renderer_host.h: SDL's renderer; opengl3_host.h: the program's own OpenGL context). The
// ImGui context lives as long as this object; the window must outlive it.
#include <functional>

struct ImDrawData;

class ImGuiHost {
 public:
  virtual ~ImGuiHost();
  ImGuiHost(const ImGuiHost&) = delete;
  ImGuiHost& operator=(const ImGuiHost&) = delete;

  // One turn of ImGui's usual loop: SDL's events, a new frame built by `widgets`, drawn and presented.
  void RunFrame(const std::function<void()>& widgets);

  // The colour the frame is cleared with around ImGui's windows.
  static constexpr unsigned char Background[3] = {30, 40, 55};

 protected:
  // `scale` multiplies ImGui's font size and every size of its style (1: ImGui's own sizes, in pixels).
  explicit ImGuiHost(float scale);

 private:
  // The renderer backend's part of a new frame.
  virtual void NewRendererFrame() = 0;
  // Clears the window, draws ImGui's frame and shows it.
  virtual void Present(ImDrawData* drawData) = 0;
};
