// Project1's form with its frame timer running at 100 frames per second, each tick presenting:
// for tests of closing the program while it is busy.
#include "Unit1.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
  tk::TApplication application(argc, argv);
  application.Initialize();
  TForm1 form1;
  // Ticks may come before the frame's first paint has made its renderer.
  form1.SdlFrame1->OnTimer = [&form1](tk::TObject*) {
    if (form1.SdlFrame1->Available()) form1.SdlFrame1->Flip();
  };
  form1.SdlFrame1->SetFramerate(100);
  form1.SdlFrame1->SetActive(true);
  return application.Run(form1);
}
