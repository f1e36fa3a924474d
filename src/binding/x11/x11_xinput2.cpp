// The one owner of the XInput 2 selection SDL's connection has on the root window: SDL selects raw
// events there when its video sub-system starts, for windows of its own; here they are taken back
// when the first window is wrapped, and asked for again only while the program's SDL code reads
// them.
#include <X11/extensions/XInput2.h>

#include "../foreign_window.h"
#include "x11_connection.h"

namespace sdl::x11 {
namespace {

void SelectRawInput(TConnection& connection, bool wanted) {
  Display* const display = connection.display;
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (wanted) {
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
  }
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XFlush(display);
  connection.rawSelected = wanted;
}

}  // namespace

// SDL reads the global pointer position (which hosted code such as Dear ImGui reads in place of
// motion events, whether its window is hovered or has the focus) afresh only after a raw event,
// as SDL's own windows get them: raw events are wanted while the program polls SDL, so that the
// position is right from the first click on a frame that had neither, and in relative mode,
// where they are the motion. A program that does not poll gets none piling up on SDL's connection.
void SelectRawInputAsWanted(TConnection& connection) {
  const bool wanted = connection.polling || ::SDL_GetRelativeMouseMode();
  if (connection.rawSelected != wanted) SelectRawInput(connection, wanted);
}

}  // namespace sdl::x11

namespace sdl::window_system {

// Input belongs to the toolkit and nothing reads SDL's event queue for raw events until the
// program polls, so the raw events SDL selects on the root window would pile up in it for as long
// as the program runs. A restarted video sub-system opens a new connection, so this is done per
// connection, when its first window is wrapped.
void StopRawInputEvents(SDL_Window* window) {
  x11::ForgetHandles(nullptr);
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  x11::TConnection& connection = x11::ConnectionOf(x.display);
  if (connection.rawStopped) return;
  connection.rawStopped = true;
  x11::SelectRawInput(connection, false);
}

void NoteInputModes(SDL_Window* window) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return;
  x11::TConnection& connection = x11::ConnectionOf(x.display);
  SDL_Event first;
  connection.polling = ::SDL_PeepEvents(&first, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
  x11::SelectRawInputAsWanted(connection);
}

// Also a program that reads SDL's events elsewhere than in the frame's ticks: nothing it was
// given is left in SDL's queue.
bool ProgramPolls(SDL_Window* window) {
  x11::TWindowHandles x{};
  if (!x11::HandlesOf(window, x)) return false;
  SDL_Event first;
  return x11::ConnectionOf(x.display).polling || ::SDL_PeepEvents(&first, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
}

}  // namespace sdl::window_system
