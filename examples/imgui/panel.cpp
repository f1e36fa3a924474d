#include "panel.h"

#include <imgui.h>

#include <cmath>

void Panel::Draw() {
  FRects.clear();
  FActive = "none";
  // Placed once: the user moves it by its title bar, and ImGui keeps where it was put.
  ImGui::SetNextWindowPos(ImVec2(10 * FScale, 10 * FScale), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340 * FScale, 280 * FScale));
  ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
  const ImVec2 corner = ImGui::GetWindowPos();
  FRects.push_back({"title", static_cast<int>(corner.x), static_cast<int>(corner.y),
                    static_cast<int>(corner.x + ImGui::GetWindowWidth()), static_cast<int>(corner.y + ImGui::GetFrameHeight())});
  if (ImGui::Button("Count")) ++FClicks;
  Remember("button");
  ImGui::SameLine();
  ImGui::Text("clicks: %d", FClicks);
  ImGui::SliderInt("slider", &FSlider, 0, 100);
  Remember("slider");
  ImGui::InputText("text", FText.data(), FText.size());
  Remember("text");
  ImGui::BeginChild("list", ImVec2(0, 120 * FScale), true);
  for (int line = 0; line < 60; ++line) ImGui::Text("line %d", line);
  FScroll = ImGui::GetScrollY();
  ImGui::EndChild();
  Remember("list");
  // Held down on the panel itself, outside its widgets: its title bar, as a move starts.
  if (FActive == "none" && ImGui::IsMouseDown(ImGuiMouseButton_Left) && ImGui::IsWindowHovered()) FActive = "window";
  ImGui::End();
}

PanelState Panel::State() const {
  return {FClicks, FSlider, std::string(FText.data()), static_cast<int>(std::lround(FScroll)), FActive};
}

void Panel::Remember(const char* name) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  if (ImGui::IsItemActive()) FActive = name;
  FRects.push_back({name, static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x),
                    static_cast<int>(max.y)});
}
