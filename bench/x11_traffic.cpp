#include "x11_traffic.h"

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

// The counters live as long as the program: XCB's functions defined here have no other place to
// keep them. Only the first thread that reads a meter (the UI thread) is counted.
struct RoundTrips {
  std::atomic<xcb_connection_t*> toolkit{nullptr}, sdl{nullptr};
  std::atomic<std::uint64_t> onToolkit{0}, onSdl{0};
  std::thread::id counted;
};
RoundTrips& roundTrips() {
  static RoundTrips counts;
  return counts;
}

// XCB's own functions call each other: a wait inside a wait is the same one. So is another wait
// for a request already waited for (Xlib asks XCB twice for the reply of an XSync's request, and
// the toolkit may ask again for a reply it has): one round trip per request.
thread_local int waiting = 0;
struct Waited {
  xcb_connection_t* connection = nullptr;
  std::uint64_t request = 0;
};
thread_local std::array<Waited, 256> recent{};
thread_local std::size_t nextSlot = 0;

void count(xcb_connection_t* connection, std::uint64_t request) {
  RoundTrips& counts = roundTrips();
  if (waiting != 1 || std::this_thread::get_id() != counts.counted) return;
  for (const Waited& waited : recent)
    if (waited.connection == connection && waited.request == request) return;
  recent[nextSlot++ % recent.size()] = {connection, request};
  if (connection == counts.toolkit.load()) ++counts.onToolkit;
  if (connection == counts.sdl.load()) ++counts.onSdl;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Waiting {
  Waiting(xcb_connection_t* connection, std::uint64_t request) {
    ++waiting;
    count(connection, request);
  }
  ~Waiting() { --waiting; }
};

}  // namespace

extern "C" {

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
  static const auto real = next<void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**)>("xcb_wait_for_reply");
  const Waiting wait(c, request);
  return real(c, request, e);
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
  static const auto real = next<void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**)>("xcb_wait_for_reply64");
  const Waiting wait(c, request);
  return real(c, request, e);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  static const auto real = next<xcb_generic_error_t* (*)(xcb_connection_t*, xcb_void_cookie_t)>("xcb_request_check");
  const Waiting wait(c, cookie.sequence);
  return real(c, cookie);
}

}  // extern "C"

TX11Traffic TX11Traffic::operator-(const TX11Traffic& e) const {
  return {toolkitRequests - e.toolkitRequests, sdlRequests - e.sdlRequests, toolkitRoundTrips - e.toolkitRoundTrips,
          sdlRoundTrips - e.sdlRoundTrips};
}

TX11Traffic TX11Traffic::operator/(double steps) const {
  return {toolkitRequests / steps, sdlRequests / steps, toolkitRoundTrips / steps, sdlRoundTrips / steps};
}

TX11TrafficMeter::TX11TrafficMeter(xcb_connection_t* toolkit, Display* sdl) : FToolkit(toolkit), FSdl(sdl) {
  roundTrips().toolkit = toolkit;
  // Xlib's XCB connection, from the library the toolkit's platform plugin loaded.
  using XcbOf = xcb_connection_t* (*)(Display*);
  const auto xcbOf = reinterpret_cast<XcbOf>(dlsym(RTLD_DEFAULT, "XGetXCBConnection"));
  roundTrips().sdl = sdl && xcbOf ? xcbOf(sdl) : nullptr;
  roundTrips().counted = std::this_thread::get_id();
}

TX11Traffic TX11TrafficMeter::Now() const {
  TX11Traffic now;
  // The sequence number of a request of no effect is the count of requests before it, plus one;
  // each reading's own request is left out.
  if (FToolkit) now.toolkitRequests = static_cast<double>(xcb_no_operation(FToolkit).sequence) - static_cast<double>(++FReadings);
  if (FSdl) now.sdlRequests = static_cast<double>(XNextRequest(FSdl)) - 1;
  const RoundTrips& counts = roundTrips();
  now.toolkitRoundTrips = static_cast<double>(counts.onToolkit.load());
  now.sdlRoundTrips = static_cast<double>(counts.onSdl.load());
  return now;
}
