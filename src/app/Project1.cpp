// Project1: the test program of the SDL frame control.
#include <QIcon>

#include "Unit1.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
  tk::TApplication application(argc, argv);
  application.Initialize();
  application.MainFormOnTaskbar = true;
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  TForm1 form1;
  return application.Run(form1);
}
