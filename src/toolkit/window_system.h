#pragma once
// The toolkit's side of the window system: the frame hands X11 windows to SDL, so the toolkit
// runs Qt on X11 (on a Wayland desktop, through XWayland), and the layers above ask only whether
// native windows are X11 windows. The SDL side, the X11 work on SDL's own connection for windows
// SDL did not create, is src/binding/x11/ (behind src/binding/foreign_window.h).
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;
struct _XDisplay;

namespace tk {

// Chooses Qt's xcb platform for the Qt application about to be created, unless the user chose a
// platform (QT_QPA_PLATFORM, or -platform on the command line) or no X display can be reached.
// The choice lasts while the object lives, so programs started later see the user's own setting.
class TPlatformChoice {
 public:
  TPlatformChoice(int argc, char** argv);
  ~TPlatformChoice();
  TPlatformChoice(const TPlatformChoice&) = delete;
  TPlatformChoice& operator=(const TPlatformChoice&) = delete;

  // Whether the user named a platform on the command line or in the environment.
  static bool UserChosePlatform(int argc, char** argv);

 private:
  bool FSet = false;
};

// Whether the running Qt application's native windows are X11 windows.
bool NativeWindowsAreX11();
// The name of the running Qt application's platform ("xcb", "wayland", ...).
std::string PlatformName();

// The toolkit's own X connection, and the same connection as an Xlib display; null when the
// toolkit does not run on X11.
xcb_connection_t* ToolkitConnection();
_XDisplay* ToolkitDisplay();

// Waits until the X server has carried out the toolkit's requests so far, so that another
// connection (SDL's) sees a window the toolkit has just created, moved or resized.
void SyncWindowSystem();

// Places a native child window at `pixels`, in its parent window's pixels. The toolkit, placing
// a native child itself, waits for the X server after every move (a round trip per window and
// step); nothing here needs an answer, so the request waits with the others for the next flush.
void PlaceNativeWindow(std::uintptr_t window, const QRect& pixels);

// Gives a native window the shape of the rectangles, in its own pixels (none shows nothing of
// it), or takes its shape away (`rectangles` null) so that all of it shows again. Sent at the
// next flush, as a placement is.
void ShapeNativeWindow(std::uintptr_t window, const std::vector<QRect>* rectangles);

// Sends the requests the toolkit's connection holds (its own and the ones above) without waiting.
void FlushWindowSystem();

// X errors on the connections opened through Xlib (SDL's among them) are reported as debug
// lines and counted, instead of ending the process.
void InstallXErrorHandler();
int XErrorCount();

}  // namespace tk
