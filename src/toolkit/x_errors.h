#pragma once
// X errors on the window system connections opened through Xlib (SDL's among them) are
// reported as debug lines and counted, instead of ending the process.

namespace tk {

void InstallXErrorHandler();
int XErrorCount();

}  // namespace tk
