#pragma once
// The form, push button and file-open dialog of the toolkit.
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "events.h"

namespace tk {

class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);
  TNotifyEvent OnClick;
};

// The file-open dialog. Filter: "description|pattern|description|pattern...".
class TOpenDialog {
 public:
  explicit TOpenDialog(QWidget* owner = nullptr) : FOwner(owner) {}

  std::string Filter;
  // The dialog's caption; "Open" when empty.
  std::string Title;
  // The chosen file (UTF-8); offered again the next time the dialog runs.
  std::string FileName;

  // Runs the dialog modally; true when the user confirmed a file.
  bool Execute();

  // Stands in for the user, for tests of the programs using the dialog: the next Execute shows
  // nothing and takes this answer (none: cancel); `offered` receives the file it would offer. The
  // application object keeps the answer until then (nothing is kept without one).
  static void AnswerNextWith(std::optional<std::string> choice, std::string* offered = nullptr);

  // The filter in Qt's form: "description (pattern)" entries separated by ";;".
  static QString QtNameFilters(const std::string& filter);

 private:
  QWidget* FOwner;
};

// A top-level form whose stored layout was designed at a given screen density and text height.
class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

 protected:
  // Rescales a layout designed at `designedPixelsPerInch` with the form font of pixel height
  // `fontPixels` and text height `designedTextHeight`, for the screen in use: the font becomes
  // fontPixels * density / designed density (rounded), and when the text height of that font
  // differs from the designed one, every position and size, the client area included, is
  // multiplied by text height / designed text height.
  void ScaleLayout(int designedPixelsPerInch, int fontPixels, int designedTextHeight);
};

}  // namespace tk
