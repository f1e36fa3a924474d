#pragma once
// Project1 as SDL code hosted on its frame: it asks SDL for dropped files and takes them from
// SDL's queue once a drop on the frame is complete.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPictureDrops : public QObject {
 public:
  // `dropped` gets the files of each drop on the window, in their order, on the UI thread.
  explicit TPictureDrops(std::function<void(std::vector<std::string>)> dropped);
  ~TPictureDrops() override;
  TPictureDrops(const TPictureDrops&) = delete;
  TPictureDrops& operator=(const TPictureDrops&) = delete;

  // Turns SDL's file drops on for the window (SDL's video is running by then); again after the
  // frame's window was made anew.
  void Accept(std::uint32_t window);

 private:
  static int Watch(void* self, union SDL_Event* event);
  void Take();

  std::function<void(std::vector<std::string>)> FDropped;
  std::uint32_t FWindow = 0;
  bool FWatching = false;
};
