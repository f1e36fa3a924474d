#pragma once
// What the SDL layer needs of the window system for a window SDL did not create (one wrapped with
// SDL_CreateWindowFrom): SDL 2 asks the window system nothing for such a window (its size, its
// input, its showing), so the layer hands it over. The layer's other files reach the window
// system only through these calls, as SDL's video code reaches each driver only through
// SDL_sysvideo.h; the X11 room (src/binding/x11/) implements them on SDL's own X connection.
// Two ways reach SDL: Deliver (and the calls beside it) hand SDL the X events it reads for its own
// windows, Queue queues the SDL events no X event makes. Every call taking a window does nothing
// for a window SDL does not wrap on X11.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

// The layer's public types these calls take (sdl_input.h, sdl_clipboard.h), named only: those
// headers' sources include this one.
namespace sdl {
struct TInput;
enum class TWindowChange;
enum class TSelection;
struct TCopyWatch;
}  // namespace sdl

namespace sdl::window_system {

// SDL's video sub-system, together with what is kept for its X connection and the layer's tenant
// below: one object for the program (x11_connection.cpp) owns all three. StartVideo starts SDL's
// video (SDL_InitSubSystem's result). StopVideo, also called when the program ends, stops it in the
// order SDL's shutdown needs: the watch on SDL's requests is taken off the connection (SDL's
// XCloseDisplay makes requests too), the tenant is emptied, SDL's video quits and closes the
// connection, and only then is the state kept for it destroyed.
int StartVideo();
void StopVideo();

// What the layer keeps for the windows of SDL's video (window_records.h), held by the same owner so
// that its end is written in SDL's stop order: emptied just before SDL's video quits (while SDL
// still has every window and renderer), destroyed with the owner when the program ends.
class TVideoTenant {
 public:
  virtual ~TVideoTenant() = default;
  virtual void BeforeVideoQuits() = 0;
};
// The tenant held; none until the first is handed over.
TVideoTenant* VideoTenant();
// Hands the tenant to the owner, which keeps it until the program ends.
TVideoTenant& HoldVideoTenant(std::unique_ptr<TVideoTenant> tenant);

// A window has just been wrapped. SDL asks its X connection for every pointer motion and button
// on the screen; nothing reads them, so the request is taken back (once per connection).
void StopRawInputEvents(SDL_Window* window);

// Chooses SDL's hints for hosted input, each unless the program chose it already.
void PrepareInput();

// Shows the window to SDL, which draws nothing on a window it believes hidden, and leaves it
// unmapped when the toolkit keeps it hidden.
void ShowKeepingVisibility(SDL_Window* window);

// When the window system gives the window another size than SDL assumes, hands SDL the configure
// notification it never asks for on foreign windows, so its renderer follows the new size.
// Returns whether the size changed.
bool SyncSize(SDL_Window* window);
// The same with the size the window was given, known to the caller: nothing is asked of the
// window system.
bool HandSize(SDL_Window* window, int width, int height);

// SDL changed its idea of the window's size by itself (full screen set or cleared), without the
// configure notification it compares the next one with: it is handed one of its own idea, which
// changes nothing it reports, so that the window system's real size handed next is taken.
void SettleOwnGeometry(SDL_Window* window);

// Puts `count` areas (the window's pixels) of the window's framebuffer, SDL's window surface, back on
// the window as they are, without waiting for the X server (SDL's own present of a framebuffer
// waits each time). False, with nothing sent, when the framebuffer's pixels are not 32 bits each.
bool PutBack(SDL_Window* window, const SDL_Rect* areas, int count);

// Each input becomes the event SDL would have read for a window it made itself, so SDL's own code
// produces its events and keeps its state (focus, buttons, keys, modifiers, the window's place on
// the screen).
void Deliver(SDL_Window* window, const TInput& input);

// Input SDL's X11 code never gets for a wrapped window in a form it reads: drops and an input
// method's composition reach the toolkit's connection, and wheel moves finer than a step have no
// X event. Each is queued as the event SDL's own windows give, filled in by the caller (the
// window's id included), only while its type is enabled; a string the event owns (a drop's file,
// a long preedit) is freed when SDL's queue does not take it. The one path besides Deliver.
// Returns whether it was queued.
bool Queue(SDL_Event& event);

// A key's release is kept back until the next key input says whether it is a held key's repeat
// (x11_held_keys.h); the toolkit has delivered everything the server sent with it: it goes now.
void SettleKeys(SDL_Window* window);

// SDL's X11 code makes its window events from MapNotify, UnmapNotify and Expose, which it gets
// only for windows it made; the toolkit's window gets them handed over.
void DeliverChange(SDL_Window* window, TWindowChange change);

// A wrapped window moved with its parent gets no configure notification of its own: SDL is told
// its place on the screen, as the X server has it, the way a window manager tells a client.
void DeliverPosition(SDL_Window* window);
// The same when the window moved by (dx, dy) pixels from the place SDL knows: nothing is asked.
void ShiftPosition(SDL_Window* window, int dx, int dy);

// Called after the program's SDL code ran: notes whether it polls and selects raw input to match. SDL reads relative motion and the global pointer
// position from XInput 2 raw events, which arrive for the whole screen; they are asked for only
// while relative mode is on, or the program polls, so that nothing piles up on SDL's connection
// when nobody reads it.
void NoteInputModes(SDL_Window* window);
// Whether the program's SDL code emptied SDL's queue when it last ran (NoteInputModes), or has
// left nothing in it now.
bool ProgramPolls(SDL_Window* window);

// Hosted code's calls that would move, size, restack, show or hide the window are made nothing
// of, and SDL is told the truth again; `ignored` is given each such call (sdl_window_calls.h).
void KeepPlace(SDL_Window* window, std::function<void(const std::string&)> ignored);

// Watches SDL's connection, the one that wraps the window, for copies (sdl_clipboard.h).
void WatchCopies(SDL_Window* window, TCopyWatch watch);

// The window is about to go: nothing is kept for it.
void Forget(SDL_Window* window);

}  // namespace sdl::window_system
