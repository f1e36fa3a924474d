/*
 * Inspects and drives windows over an X connection of its own, opened by the constructor and
 * closed by the destructor. Queries go straight to the server, and input is injected through XTest
 * so that programs receive it like input from a real device. Methods that end in XSync return once
 * the server has handled their requests, but the target program may still have to react, so
 * callers wait for the effect. The window search and the existence check replace the process-wide
 * Xlib error handler for their duration, which affects other connections in the process too.
 */
#include "x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace xprobe {
namespace {

// Prefers _NET_WM_NAME and falls back to WM_NAME. The bytes are copied without converting their
// encoding, and a window with neither property gives an empty title.
std::string titleOf(::Display* display, Window window) {
  std::string title;
  XTextProperty property{};
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  if (XGetTextProperty(display, window, &property, netWmName) && property.value) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  } else if (XGetWMName(display, window, &property) && property.value) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return title;
}

// Walks depth first, testing a child before its descendants, and stops at the first exact match.
// It must look below the root's own children because window managers commonly put a program's
// window inside a frame window.
std::optional<Window> findViewable(::Display* display, Window root, const std::string& title) {
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        titleOf(display, children[i]) == title)
      found = children[i];
    if (!found) found = findViewable(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// Replaces Xlib's default handler, which would end the process. The failed call still reports its
// failure through its return value.
int ignoreErrors(::Display*, XErrorEvent*) { return 0; }

}  // namespace

Display::Display() : FDisplay(XOpenDisplay(nullptr)) {
  if (!FDisplay) throw std::runtime_error("cannot open the X display");
}

Display::~Display() { XCloseDisplay(FDisplay); }

std::optional<unsigned long> Display::WaitForWindow(const std::string& title, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Windows come and go while the tree is walked; their errors mean nothing here.
  auto* const previous = XSetErrorHandler(ignoreErrors);
  std::optional<unsigned long> found;
  // The search comes before the deadline check, so `seconds` of 0 means a single look without
  // sleeping.
  while (!(found = findViewable(FDisplay, DefaultRootWindow(FDisplay), title)) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Errors arrive asynchronously; this collects the outstanding ones while the silent handler is
  // still installed.
  XSync(FDisplay, False);
  XSetErrorHandler(previous);
  return found;
}

bool Display::Exists(unsigned long window) {
  auto* const previous = XSetErrorHandler(ignoreErrors);
  XWindowAttributes attributes{};
  const bool exists = XGetWindowAttributes(FDisplay, window, &attributes) != 0;
  XSync(FDisplay, False);
  XSetErrorHandler(previous);
  return exists;
}

// Lists parents before their children. Windows that are not viewable are not entered, which loses
// nothing: no descendant of an unmapped window can be viewable.
std::vector<unsigned long> Display::ViewableWindows() {
  std::vector<unsigned long> viewable;
  const std::function<void(Window)> walk = [&](Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(FDisplay, children[i], &attributes) && attributes.map_state == IsViewable) {
        viewable.push_back(children[i]);
        walk(children[i]);
      }
    }
    if (children) XFree(children);
  };
  walk(DefaultRootWindow(FDisplay));
  return viewable;
}

bool Display::Mapped(unsigned long window) {
  XWindowAttributes attributes{};
  // IsUnviewable counts as mapped here: the window itself is mapped but some ancestor is not.
  return XGetWindowAttributes(FDisplay, window, &attributes) && attributes.map_state != IsUnmapped;
}

Geometry Display::GeometryOf(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(FDisplay, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a manager's frame, so the
  // window's own origin is translated to the root. A window at 5,25 inside a borderless frame at
  // 100,100 yields 105,125.
  XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

QImage Display::Grab(unsigned long window) {
  // Read from the window itself, child windows included: on a compositing desktop and under
  // XWayland that is what the window shows, while the root window may hold nothing.
  XWindowAttributes attributes{};
  // A window that cannot be queried gives a null image, as does a failed read below.
  if (!XGetWindowAttributes(FDisplay, window, &attributes)) return {};
  XImage* const image = XGetImage(FDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return {};
  QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) result.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
  XDestroyImage(image);
  return result;
}

std::uint32_t Display::PixelAt(unsigned long window, int x, int y) {
  XImage* const image = XGetImage(FDisplay, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xff000000u;  // no colour of a window: outside it or off the screen
  // Without the top byte a real pixel is at most 0xffffff, so even black, 0x000000, differs from
  // the 0xff000000 returned on failure.
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
  XDestroyImage(image);
  return pixel;
}

std::string Display::Title(unsigned long window) { return titleOf(FDisplay, window); }

// A window manager may intercept the request for a top-level window and choose another size, so
// the new size is not certain on return.
void Display::Resize(unsigned long window, int width, int height) {
  XResizeWindow(FDisplay, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(FDisplay, False);
}

void Display::Move(unsigned long window, int screenX, int screenY) {
  XMoveWindow(FDisplay, window, screenX, screenY);
  XSync(FDisplay, False);
}

unsigned long Display::Cover(const Geometry& area) {
  XSetWindowAttributes attributes{};
  // Set at creation, before the window is mapped, so that a window manager leaves its placement
  // alone.
  attributes.override_redirect = True;
  // The server paints this background itself when the window is mapped, so the cover needs no
  // drawing code or event loop.
  attributes.background_pixel = 0xff00ffu;
  const Window root = DefaultRootWindow(FDisplay);
  const Window cover = XCreateWindow(FDisplay, root, area.x, area.y, static_cast<unsigned>(area.width),
                                     static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(FDisplay, cover);
  XSync(FDisplay, False);
  return cover;
}

void Display::Uncover(unsigned long cover) {
  XDestroyWindow(FDisplay, cover);
  XSync(FDisplay, False);
}

bool Display::CompositorRunning() {
  // Each screen has its own selection, _NET_WM_CM_S0 for screen 0, and a running compositing
  // manager owns it.
  const Atom selection = XInternAtom(FDisplay, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(FDisplay))).c_str(), False);
  return XGetSelectionOwner(FDisplay, selection) != None;
}

// Only sends a request: the program may ask its user first or refuse, and the window can still
// exist when this returns.
void Display::Close(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(FDisplay, window, False, NoEventMask, &event);
  XSync(FDisplay, False);
}

// Tests only that the property is present, not its value. A window without properties gives a null
// list and a count of 0, so the loop is skipped.
bool Display::HasProperty(unsigned long window, const char* property) {
  int count = 0;
  Atom* const atoms = XListProperties(FDisplay, window, &count);
  const Atom wanted = XInternAtom(FDisplay, property, False);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || atoms[i] == wanted;
  if (atoms) XFree(atoms);
  return found;
}

void Display::Click(int screenX, int screenY) {
  // The motion must come first, because the server sends the button press to the window under the
  // pointer.
  XTestFakeMotionEvent(FDisplay, -1, screenX, screenY, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
  XSync(FDisplay, False);
}

void Display::MovePointerBy(int dx, int dy) {
  XTestFakeRelativeMotionEvent(FDisplay, dx, dy, CurrentTime);
  // Flushing sends the motion without waiting for the server to process it.
  XFlush(FDisplay);
}

void Display::MovePointer(int screenX, int screenY) { XTestFakeMotionEvent(FDisplay, -1, screenX, screenY, CurrentTime); }

void Display::Focus(unsigned long window) {
  const Geometry g = GeometryOf(window);
  // Aims 5 pixels inside the top right corner: a window at 100,50 that is 300 wide gets the
  // pointer at 395,55.
  XTestFakeMotionEvent(FDisplay, -1, g.x + g.width - 5, g.y + 5, CurrentTime);
  XSetInputFocus(FDisplay, window, RevertToPointerRoot, CurrentTime);
  XSync(FDisplay, False);
}

void Display::Key(const std::string& keysym, bool alt) {
  const KeyCode altCode = XKeysymToKeycode(FDisplay, XK_Alt_L);
  const KeyCode code = XKeysymToKeycode(FDisplay, XStringToKeysym(keysym.c_str()));
  // Alt encloses the whole key stroke. It has to be released again below, or the server would keep
  // it held for every program.
  if (alt) XTestFakeKeyEvent(FDisplay, altCode, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
  if (alt) XTestFakeKeyEvent(FDisplay, altCode, False, CurrentTime);
  XSync(FDisplay, False);
}

void Display::Type(const std::string& text) {
  const KeyCode shift = XKeysymToKeycode(FDisplay, XK_Shift_L);
  for (const char c : text) {
    const KeySym sym = static_cast<unsigned char>(c);  // Latin-1 characters are their own keysyms
    const KeyCode code = XKeysymToKeycode(FDisplay, sym);
    // The current keyboard layout has no key for this character, so it is left out of the text;
    // EnsureKey can supply one beforehand.
    if (code == 0) continue;
    // Level 0 is what the key gives without Shift. 'a' matches it and is typed plain; 'A' is found
    // on the same key, differs from level 0, and so gets Shift around it.
    const bool shifted = XkbKeycodeToKeysym(FDisplay, code, 0, 0) != sym;
    if (shifted) XTestFakeKeyEvent(FDisplay, shift, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(FDisplay, shift, False, CurrentTime);
  }
  XSync(FDisplay, False);
}

// A press stays in force until the matching call with `down` false, which lets callers build
// drags.
void Display::Button(unsigned button, bool down) {
  XTestFakeButtonEvent(FDisplay, button, down ? True : False, CurrentTime);
  XSync(FDisplay, False);
}

void Display::KeyState(const std::string& keysym, bool down) {
  XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, XStringToKeysym(keysym.c_str())), down ? True : False, CurrentTime);
  XSync(FDisplay, False);
}

bool Display::EnsureKey(const std::string& keysym) {
  KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) return false;
  if (XKeysymToKeycode(FDisplay, sym) != 0) return true;
  int first = 0, last = 0, perCode = 0;
  XDisplayKeycodes(FDisplay, &first, &last);
  KeySym* const map = XGetKeyboardMapping(FDisplay, static_cast<KeyCode>(first), last - first + 1, &perCode);
  // 0 can mean "none found" because X keycodes start at 8.
  int free = 0;
  for (int code = last; code >= first && free == 0; --code) {
    bool empty = true;
    // The map holds `perCode` entries for each keycode in turn. With `first` 8 and `perCode` 7,
    // keycode 10 owns entries 14 to 20, and it is free only when all of them are NoSymbol.
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
    if (empty) free = code;
  }
  XFree(map);
  if (free == 0) return false;
  // This changes the server's keyboard mapping for every client, and nothing here restores it.
  XChangeKeyboardMapping(FDisplay, free, 1, &sym, 1);
  XSync(FDisplay, False);
  return true;
}

void Display::Sync() { XSync(FDisplay, False); }

bool PressUntilWindowOpens(Display& display, unsigned long window, const std::string& key, const std::string& opened,
                           int tries) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    // Focus is set again on each try, since XTest keys go to whichever window has it. A try waits
    // up to 2 seconds, so the default 10 tries can take about 20.
    display.Focus(window);
    display.Key(key, /*alt=*/true);
    if (display.WaitForWindow(opened, 2)) return true;
  }
  return false;
}

void TypeIntoDialog(Display& display, const std::string& path, const std::string& dialogTitle) {
  // The dialog takes the keyboard focus once it is shown; a user would wait for that too.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  display.Type(path);
  display.Key("Return");
  // Each call with 0 seconds is one look. After 200 looks, at least 10 seconds, the function
  // returns even if the dialog is still open.
  for (int wait = 0; wait < 200 && display.WaitForWindow(dialogTitle, 0); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace xprobe

namespace xprobe {

bool Display::PointerGrabbable() {
  const Window root = DefaultRootWindow(FDisplay);
  // Finds out by really taking the pointer, so a successful grab is released at once, and the
  // XSync ensures the server has done so before returning.
  const int result = XGrabPointer(FDisplay, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(FDisplay, CurrentTime);
  XSync(FDisplay, False);
  return result == GrabSuccess;
}

// Serials are useful for comparison: a different value means another cursor image. 0 is returned
// when the image cannot be read.
unsigned long Display::CursorSerial() {
  XFixesCursorImage* const image = XFixesGetCursorImage(FDisplay);
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

std::pair<int, int> Display::PointerPosition() {
  Window root = 0, child = 0;
  int x = 0, y = 0, inX = 0, inY = 0;
  unsigned mask = 0;
  XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &x, &y, &inX, &inY, &mask);
  return {x, y};
}

bool Display::CursorInvisible() {
  XFixesCursorImage* const image = XFixesGetCursorImage(FDisplay);
  if (!image) return false;
  bool invisible = true;
  // Alpha sits in bits 24 to 31 of each pixel, so a single pixel such as 0x01000000 already makes
  // the cursor visible. An unreadable image counts as not invisible.
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) != 0) invisible = false;
  XFree(image);
  return invisible;
}

}  // namespace xprobe
