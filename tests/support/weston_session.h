#pragma once
// weston with XWayland in a runtime folder of its own, as a user's Wayland session: started with
// the back end and outputs a test asks for, it says which X display its XWayland serves.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>

namespace testsupport {

class WestonSession {
 public:
  // Starts weston with `arguments` (back end, outputs) on the Wayland socket `socket`; without
  // `inOuterX` it gets no X display (a headless back end), with it the test's own (the X11 back
  // end). Returns XWayland's X display, or "" with weston's log in `log`.
  QString Start(const QString& socket, const QStringList& arguments, bool inOuterX, std::string& log) {
    if (!FRuntime.isValid()) return {};
    QFile::setPermissions(FRuntime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", FRuntime.path());
    if (!inOuterX) environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    FWeston.setProcessEnvironment(environment);
    FWeston.setProcessChannelMode(QProcess::MergedChannels);
    FWeston.start("weston", arguments + QStringList{"--socket=" + socket, "--xwayland", "--idle-time=0"});
    if (!FWeston.waitForStarted()) {
      log = "weston did not start (is it installed?)";
      return {};
    }
    // weston says which X display its XWayland serves once it listens there.
    const QRegularExpression listening("xserver listening on display (:\\d+)");
    QString said;
    while (FWeston.waitForReadyRead(10000)) {
      said += QString::fromLocal8Bit(FWeston.readAll());
      if (const auto match = listening.match(said); match.hasMatch()) return match.captured(1);
    }
    log = said.toStdString();
    return {};
  }

  QString RuntimePath() const { return FRuntime.path(); }

  ~WestonSession() {
    FWeston.terminate();
    FWeston.waitForFinished(5000);
  }

 private:
  QTemporaryDir FRuntime;
  QProcess FWeston;
};

}  // namespace testsupport
