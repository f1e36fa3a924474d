/*
 * Times a large clipboard copy and two pastes on two sides and sets the times next to each other.
 * LargeCopy makes the text, lets a child process finish the whole job with SDL's own window, and
 * then repeats it on a frame in this process, so the two sides never run at once. Both sides hand
 * back the same three times in milliseconds, and either one throws std::runtime_error when it
 * cannot measure, so no section comes out of a failed run.
 */
#include "sections/large_copy.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <SDL.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>

#include "comparison.h"
#include "frame/sdl_frame.h"
#include "large_copy_shared.h"
#include "message_loop.h"

namespace {

using Times = TLargeCopyTimes;

// Hosted code on a frame copies, another program pastes while the program runs its loop, and
// hosted code pastes.
Times OnAFrame(const std::string& text, int runs) {
  // The form lives on the stack and owns the frame as its Qt parent, so the frame goes with it,
  // also when one of the throws below leaves early.
  QWidget form;
  form.resize(200, 200);
  auto* const frame = new TSdlFrame(&form);
  frame->SetRendererType(TSdlFrame::rtSoftware);
  frame->setGeometry(0, 0, 160, 160);
  form.show();
  if (!msgloop::WaitUntil([&] { return frame->Available(); }, std::chrono::seconds(10)))
    throw std::runtime_error("large copy: the frame has no renderer");
  const TLargeCopyResult result = TimeLargeCopies(text, runs, [] { QCoreApplication::processEvents(); });
  if (result.failure) throw std::runtime_error("large copy: on a frame " + *result.failure);
  return result.times;
}

// SDL's own window in a program of its own, which prints "copy MS", "paste MS", "get MS".
Times OfSdlsOwnWindow(std::size_t bytes, int runs) {
  QProcess probe;
  probe.start(QStringLiteral(CLIPBOARD_PROBE), {QString::number(bytes), QString::number(runs)});
  // False covers a probe that did not start as well as one still running after 120 s; the QProcess
  // destructor then kills it.
  if (!probe.waitForFinished(120000) || probe.exitCode() != 0)
    throw std::runtime_error("large copy: the probe failed: " + probe.readAllStandardError().toStdString());
  std::map<std::string, double> said;
  for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    // A line "copy 12.5" is stored as said["copy"] = 12.5; the empty piece after the last newline
    // has one part and is skipped.
    if (parts.size() == 2) said[parts[0].toStdString()] = parts[1].toDouble();
  }
  return {said["copy"], said["paste"], said["get"]};
}

}  // namespace

Section LargeCopy(std::size_t bytes, int runs) {
  const std::string text = LargeCopyText(bytes);
  // The probe gets the length of the text actually made, so both sides copy the same number of
  // bytes.
  const Times sdl = OfSdlsOwnWindow(text.size(), runs);
  const Times frame = OnAFrame(text, runs);
  const std::string mb = std::to_string(bytes / 1'000'000) + " MB";
  return CompareSection(mb + " copy, frame against SDL's own window", "TSdlFrame", "SDL's own window",
                        {{"SDL_SetClipboardText", frame.copy, sdl.copy, "ms", 1.5},
                         {"paste by another program (xclip)", frame.paste, sdl.paste, "ms", 1.5},
                         {"SDL_GetClipboardText", frame.get, sdl.get, "ms", 1.5},
                         {"copy and both pastes", frame.copy + frame.paste + frame.get, sdl.copy + sdl.paste + sdl.get,
                          "ms", 1.5}},
                        "Hosted code copies " + mb + " of UTF-8 text, another program pastes it with xclip while the "
                        "program runs its loop, then hosted code pastes it; SDL's own window does the same in a plain "
                        "SDL program (no frame, no keeper). Medians of " + std::to_string(runs) + " runs each.");
}
