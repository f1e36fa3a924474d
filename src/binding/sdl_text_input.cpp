/*
 * Turns the toolkit's input method results into SDL text events and keeps, in each window's
 * record, the text rectangle that SDL code sets. SDL_DeliverComposition queues committed text
 * first, then the preedit, whole or cut into pieces that fit SDL's fixed event text.
 * SDL_LeaveInputMethodTo has an effect only before SDL's video starts.
 */
#include "sdl_text_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "foreign_window.h"
#include "binding/drawing/render_selection.h"
#include "binding/windows/window_lookup.h"
#include "binding/windows/window_records.h"

namespace sdl {
namespace {

// The bytes of the longest whole UTF-8 characters of `text` from `at` that fit SDL's event text.
std::size_t Piece(const std::string& text, std::size_t at, std::size_t room) {
  // `room` includes the ending zero, so at most room - 1 bytes fit. With room 32 and a two-byte
  // character at bytes 30 and 31 of a longer text, end starts at 31, inside that character, and
  // steps back to 30. A run of continuation bytes alone can give 0, on which callers stop.
  std::size_t end = std::min(text.size(), at + room - 1);
  if (end < text.size())
    while (end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end - at;
}

// Counts the bytes that start a character: "aé" has three bytes and gives 2.
int Characters(const std::string& text, std::size_t from, std::size_t bytes) {
  int count = 0;
  for (std::size_t i = from; i < from + bytes; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

void PushText(Uint32 window, const std::string& text) {
  // SDL sends no text for control characters.
  if (text.empty() || static_cast<unsigned char>(text[0]) < ' ' || text[0] == 127) return;
  SDL_Event event;
  SDL_zero(event);
  event.text.type = SDL_TEXTINPUT;
  event.text.windowID = window;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t bytes = Piece(text, at, sizeof event.text.text);
    if (bytes == 0) break;
    // The event is reused for each piece, so a shorter one would otherwise keep the tail of the
    // piece before it.
    std::memset(event.text.text, 0, sizeof event.text.text);
    std::memcpy(event.text.text, text.data() + at, bytes);
    window_system::Queue(event);
    at += bytes;
  }
}

void PushEditing(Uint32 window, const std::string& text, int start, int length) {
  SDL_Event event;
  SDL_zero(event);
  event.edit.type = SDL_TEXTEDITING;
  event.edit.windowID = window;
  event.edit.start = start;
  event.edit.length = length;
  // Copies one byte less than the field holds; the zeroed event supplies the ending zero.
  std::memcpy(event.edit.text, text.data(), std::min(text.size(), sizeof event.edit.text - 1));
  window_system::Queue(event);
}

void PushEditingWhole(Uint32 window, const std::string& text, int start, int length) {
  if (text.size() < SDL_TEXTEDITINGEVENT_TEXT_SIZE) return PushEditing(window, text, start, length);
  SDL_Event event;
  SDL_zero(event);
  event.editExt.type = SDL_TEXTEDITING_EXT;
  event.editExt.windowID = window;
  // The event carries its own heap copy, since the string may be gone when the program polls;
  // whoever takes the event frees it with SDL_free.
  event.editExt.text = ::SDL_strdup(text.c_str());
  event.editExt.start = start;
  event.editExt.length = length;
  window_system::Queue(event);
}

}  // namespace

// Names the module the toolkit does not use, so that SDL does not pick the toolkit's own: "ibus"
// gives "fcitx", and "fcitx" or "fcitx5" gives "ibus". A value already in the environment wins,
// and other names change nothing.
void SDL_LeaveInputMethodTo(const std::string& toolkitInputMethod) {
  if (::SDL_WasInit(SDL_INIT_VIDEO) != 0 || ::SDL_getenv("SDL_IM_MODULE")) return;
  if (toolkitInputMethod == "ibus") ::SDL_setenv("SDL_IM_MODULE", "fcitx", 0);
  if (toolkitInputMethod.rfind("fcitx", 0) == 0) ::SDL_setenv("SDL_IM_MODULE", "ibus", 0);
}

bool SDL_TextInputWanted() { return ::SDL_WasInit(SDL_INIT_VIDEO) != 0 && ::SDL_IsTextInputActive(); }

// A null rectangle leaves the stored one as it was, but still goes on to SDL.
void SDL_SetTextInputRect(const SDL_Rect* rect) {
  if (rect) {
    // The window with SDL's keyboard focus; before SDL gave any the focus, the one drawn on last.
    SDL_Window* const focused = ::SDL_GetKeyboardFocus();
    const TSdlWindowId window = focused ? ::SDL_GetWindowID(focused) : detail::selected.window;
    if (detail::TWindowRecord* const record = detail::records().Find(window))
      record->textInputRect = TRect{rect->x, rect->y, rect->w, rect->h};
  }
  ::SDL_SetTextInputRect(rect);
}

std::optional<TRect> SDL_TextInputRect(TSdlWindowId window) {
  const detail::TWindowRecord* const record = detail::records().Find(window);
  return record ? record->textInputRect : std::nullopt;
}

void SDL_DeliverComposition(TSdlWindowId window, const TComposition& composition) {
  if (!detail::WindowFromId(window)) return;
  // Each event is queued only while its type is enabled (window_system::Queue); SDL makes the
  // whole preedit's SDL_TEXTEDITING_EXT only while SDL_TEXTEDITING is enabled too.
  PushText(window, composition.commit);
  // Stands after the commit, so finished text arrives even when the program has editing events
  // turned off.
  if (::SDL_EventState(SDL_TEXTEDITING, SDL_QUERY) != SDL_ENABLE) return;
  const std::string& preedit = composition.preedit;
  if (preedit.empty()) {
    // An empty editing event tells the program that the preedit is now empty while composing goes
    // on.
    if (composition.composing) PushEditing(window, "", 0, 0);
  } else if (::SDL_GetHintBoolean(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, SDL_FALSE)) {
    PushEditingWhole(window, preedit, composition.start, composition.length);
  } else {
    // As SDL's own: each piece with the characters before it and its own length.
    int offset = 0;
    // A preedit of 40 ASCII letters becomes pieces of 31 and 9, with starts 0 and 31; the
    // composition's own start and length are not used on this path.
    for (std::size_t at = 0; at < preedit.size();) {
      const std::size_t bytes = Piece(preedit, at, SDL_TEXTEDITINGEVENT_TEXT_SIZE);
      if (bytes == 0) break;
      const int characters = Characters(preedit, at, bytes);
      PushEditing(window, preedit.substr(at, bytes), offset, characters);
      offset += characters;
      at += bytes;
    }
  }
}

}  // namespace sdl
