#pragma once
// A key's release handed to SDL waits for whether the X server follows it with the press of a
// held key's repeat (sdl::SDL_SettleKeys): once the toolkit has delivered everything the server
// sent with the release, whatever waits goes to SDL code hosted on the frame.
#include <functional>

#include "binding/sdl_13.h"

class QWidget;
namespace tk {
class TServerTurn;
}

// Called once, by the frame's constructor, with the frame and the SDL window it wraps at the time
// of asking. The turn is a child of the frame, gone with it; the frame asks for one after each key
// release it hands over.
tk::TServerTurn& SettleKeyReleasesOf(QWidget& frame, std::function<sdl::TSdlWindowId()> window);
