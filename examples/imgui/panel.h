#pragma once
// The example's ImGui panel, a window the user can move by its title bar: a button counting its
// clicks, a slider, a text field and a scrolling list. It keeps its state and where each of them
// (and its title bar) was drawn.
// Its place and size are ImGui's pixels times the scale it is given (the one ImGui's font and
// style were made with).
#include <array>
#include <string>
#include <vector>

struct PanelState {
  int clicks = 0;
  int slider = 50;
  std::string text;
  int scroll = 0;  // the list's scroll position, in pixels
  std::string active = "none";  // the widget being used: held, dragged or typed into; "window" for the panel held outside them
  bool operator==(const PanelState&) const = default;
};

struct ItemRect {
  std::string name;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the SDL window's coordinates
  bool operator==(const ItemRect&) const = default;
};

class Panel {
 public:
  explicit Panel(float scale = 1) : FScale(scale) {}
  // Builds the panel in the current ImGui frame.
  void Draw();
  PanelState State() const;
  void ResetClicks() { FClicks = 0; }
  // Where the last Draw put the panel's title bar, the button, the slider, the text field and the list.
  const std::vector<ItemRect>& Rects() const { return FRects; }

 private:
  void Remember(const char* name);

  const float FScale;
  int FClicks = 0;
  int FSlider = 50;
  std::array<char, 64> FText{};
  float FScroll = 0;
  std::string FActive;
  std::vector<ItemRect> FRects;
};
