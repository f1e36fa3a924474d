/*
 * Implements the button's click forwarding, the modal file-open dialog and the scaling of a form's
 * stored layout to the screen. The dialog first looks for an answer left with the application
 * object and shows a window only when there is none. The form scales its font first, then its
 * direct children and itself by the resulting text height, and finally restarts the anchoring of
 * its controls.
 */
#include "controls.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <cmath>
#include <utility>

#include "application.h"
#include "custom_control.h"
#include "guard.h"

namespace tk {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      // Calls a copy, so a handler that assigns OnClick does not replace the function being run;
      // an empty handler is skipped.
      if (const TNotifyEvent handler = OnClick) handler(this);
    });
  });
}

QString TOpenDialog::QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  // "Pictures|*.png;*.bmp|All|*" becomes "Pictures (*.png *.bmp);;All (*)"; a last description
  // without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

void TOpenDialog::AnswerNextWith(std::optional<std::string> choice, std::string* offered) {
  if (Application) Application->AnswerNextDialog({std::move(choice), offered});
}

bool TOpenDialog::Execute() {
  // Taking the answer also clears it, so it serves one call. The offered name is written even for
  // a cancel, which leaves FileName as it was.
  if (const auto pending = Application ? Application->TakeDialogAnswer() : std::nullopt) {
    const TApplication::TDialogAnswer& answer = *pending;
    if (answer.offered) *answer.offered = FileName;
    if (!answer.choice) return false;
    FileName = *answer.choice;
    return true;
  }
  QFileDialog dialog(FOwner ? FOwner->window() : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(Title.empty() ? QStringLiteral("Open") : QString::fromStdString(Title));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QtNameFilters(Filter));
  if (!FileName.empty()) dialog.selectFile(QString::fromStdString(FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().constFirst().toStdString();
  return true;
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

void TForm::ScaleLayout(int designedPixelsPerInch, int fontPixels, int designedTextHeight) {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double density = screen ? screen->logicalDotsPerInch() : designedPixelsPerInch;
  QFont formFont = font();
  // With 12 pixels designed at 96 per inch, a screen of 144 gives 18. The minimum of 1 is there
  // because Qt refuses a pixel size of zero.
  formFont.setPixelSize(std::max(1, static_cast<int>(std::lround(fontPixels * density / designedPixelsPerInch))));
  setFont(formFont);
  const int textHeight = QFontMetrics(formFont).height();
  if (textHeight == designedTextHeight) return;

  // Text 21 high against a designed 14 moves an x of 10 to 15. The factor applies to the current
  // geometry, so a second call would scale the layout again.
  const auto scaled = [&](int value) {
    return static_cast<int>(std::lround(static_cast<double>(value) * textHeight / designedTextHeight));
  };
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect g = child->geometry();
    child->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
  }
  // Must come before the rebase, which records the form's size as the one its controls are
  // anchored to.
  resize(scaled(width()), scaled(height()));
  // The form and its controls were scaled together: anchoring starts from the scaled layout.
  TCustomControl::RebaseControlsOf(this);
}

}  // namespace tk
