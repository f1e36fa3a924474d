#pragma once
// Looks at and drives real X windows from outside the toolkit, as a user or a window manager
// would: find a window by its title, read its pixels, close it, press keys, click.
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace xprobe {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;  // x, y: position on the screen
};

class Display {
 public:
  Display();  // opens $DISPLAY; throws std::runtime_error when it cannot
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The first viewable window titled `title`, waiting up to `seconds`.
  std::optional<unsigned long> WaitForWindow(const std::string& title, double seconds);
  bool Exists(unsigned long window);
  // Every window the screen shows (viewable: mapped, and its ancestors too).
  std::vector<unsigned long> ViewableWindows();
  // Whether the window is mapped (shown), whatever its ancestors are.
  bool Mapped(unsigned long window);
  Geometry GeometryOf(unsigned long window);
  // What the window shows, in its pixels, read from the window itself.
  QImage Grab(unsigned long window);
  // What one pixel of the window shows (0xRRGGBB), in its pixels; child windows included.
  std::uint32_t PixelAt(unsigned long window, int x, int y);
  // The window's title.
  std::string Title(unsigned long window);
  // Resizes the window, as a user dragging its edge does.
  void Resize(unsigned long window, int width, int height);
  // Moves a top-level window to a position on the screen, as a user dragging its title bar does.
  void Move(unsigned long window, int screenX, int screenY);
  // Maps a window of another program over an area of the screen (no window manager moves it)
  // and waits until the server has drawn it; Uncover takes it away again, exposing what it covered.
  unsigned long Cover(const Geometry& area);
  void Uncover(unsigned long cover);
  // Whether a compositing manager runs on the display's screen.
  bool CompositorRunning();
  // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
  void Close(unsigned long window);
  // Text of a window property (UTF-8 string or atom list names), empty when absent.
  bool HasProperty(unsigned long window, const char* property);

  // Synthetic input through the XTest extension.
  void Click(int screenX, int screenY);
  void MovePointer(int screenX, int screenY);
  // Moves the pointer by a distance, as a mouse does (pointer barriers hold such motion, not the
  // absolute kind of MovePointer).
  void MovePointerBy(int dx, int dy);
  // Gives the window the keyboard focus and puts the pointer over it, as a user does before typing.
  void Focus(unsigned long window);
  void Key(const std::string& keysym, bool alt = false);
  void Type(const std::string& text);
  // Presses or releases one pointer button (1 left, 2 middle, 3 right, 4 to 7 the wheel's steps).
  void Button(unsigned button, bool down);
  // Presses or releases one key, named by its keysym ("a", "Shift_L", "eacute").
  void KeyState(const std::string& keysym, bool down);
  // Gives the keysym a key when the keyboard has none for it, as a layout with that character
  // would; false when no key is free.
  bool EnsureKey(const std::string& keysym);
  void Sync();
  // Whether another client could take the pointer now: false while some program holds it grabbed.
  bool PointerGrabbable();
  // Whether the cursor the screen shows now is invisible (every pixel transparent).
  bool CursorInvisible();
  // The cursor the screen shows now, as the X server numbers the shapes it was given.
  unsigned long CursorSerial();
  // Where the pointer is on the screen, as the X server has it.
  std::pair<int, int> PointerPosition();

 private:
  ::_XDisplay* FDisplay;
};

// Presses Alt+`key` in the window until a window titled `opened` appears, as a user presses again
// when a program that has just started missed the first press; false after `tries`.
bool PressUntilWindowOpens(Display& display, unsigned long window, const std::string& key, const std::string& opened,
                           int tries = 10);

// Types a path into the file dialog that has just opened and confirms it, as a user would;
// waits until the dialog is gone.
void TypeIntoDialog(Display& display, const std::string& path, const std::string& dialogTitle = "Open");

}  // namespace xprobe
