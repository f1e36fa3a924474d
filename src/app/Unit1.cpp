#include "Unit1.h"

#include "ui_Unit1.h"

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

void TForm1::Button1Click(tk::TObject*) {}
