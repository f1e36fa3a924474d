#include "Unit1.h"

#include "ui_Unit1.h"

#include <QFileInfo>

#include "binding/sdl_image.h"
#include "toolkit/exceptions.h"

namespace {

// The stored layout was designed on a screen of 120 pixels per inch with a 13-pixel form font
// whose text height was 16 pixels.
constexpr int DesignedPixelsPerInch = 120;
constexpr int DesignedFontPixels = 13;
constexpr int DesignedTextHeight = 16;

}  // namespace

TForm1::TForm1(QWidget* parent) : tk::TForm(parent), OpenDialog1(this), FLayout(std::make_unique<Ui::Form1>()) {
  FLayout->setupUi(this);
  SdlFrame1 = FLayout->SdlFrame1;
  Button1 = FLayout->Button1;
  OpenDialog1.Filter = "PNG files|*.png";
  Button1->OnClick = [this](tk::TObject* sender) { Button1Click(sender); };
  ScaleLayout(DesignedPixelsPerInch, DesignedFontPixels, DesignedTextHeight);
}

TForm1::~TForm1() = default;

// Loads a PNG of the user's choice, adds it to the frame's textures, draws it over the whole
// frame and presents it, so it shows at once: on a compositing desktop nothing else would make
// the frame paint again. Cancelling does nothing; a file that cannot be loaded is reported with
// the loader's reason.
void TForm1::Button1Click(tk::TObject*) {
  if (!OpenDialog1.Execute()) return;
  const sdl::TOwnedSurface surface(sdl::IMG_Load(OpenDialog1.FileName.c_str()));
  if (!surface) {
    const std::string name = QFileInfo(QString::fromStdString(OpenDialog1.FileName)).fileName().toStdString();
    throw tk::Exception("Cannot load " + name + ": " + sdl::IMG_GetError());
  }
  sdl::TSdlTexture texture;
  const std::int32_t index = SdlFrame1->AddTexture(surface.get(), texture);
  SdlFrame1->DrawTexture(SdlFrame1->Textures()[index]);
  SdlFrame1->Flip();
}
