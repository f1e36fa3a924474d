#pragma once
// The main form: one SDL frame, the "&Break Stuff" button and the PNG file-open dialog.
#include <QTimer>

#include <deque>
#include <memory>
#include <string>

#include "frame/sdl_frame.h"
#include "picture/picture_loader.h"
#include "picture_drops.h"
#include "toolkit/controls.h"

namespace Ui {
class Form1;
}

class TForm1 : public tk::TForm {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  TSdlFrame* SdlFrame1 = nullptr;
  tk::TButton* Button1 = nullptr;
  tk::TOpenDialog OpenDialog1;

  void Button1Click(tk::TObject* Sender);
  // Loads the PNG files dropped on the frame one after another, each as the button loads one.
  void FilesDropped(std::vector<std::string> files);

  // Whether a picture chosen with the button is still being loaded.
  bool Loading() const { return FLoad != nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class TPictureLoad;
  void StartLoad(const std::string& path);
  void LoadNextDropped();
  void LoadFinished();
  void ShowLoading();
  void GiveUpLoads();
  void Show(sdl::TOwnedSurface picture);

  std::unique_ptr<Ui::Form1> FLayout;
  std::unique_ptr<TPictureLoad> FLoad;
  QTimer FLoadWatch;  // shows how a running load goes
  QString FCaption;
  TPictureDrops FDrops;
  std::deque<std::string> FDropped;  // dropped files still to load
  sdl::TSdlTexture FShown;  // the texture of the picture on the frame, freed when another replaces it
};
