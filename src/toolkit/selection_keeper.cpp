#include "selection_keeper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "text_forms.h"

namespace tk {
namespace {

using Clock = std::chrono::steady_clock;

// A client that stops taking the pieces of a large answer is given up after this long, and a
// clipboard manager at exit is waited for this long (the toolkit's own clipboard waits as long).
constexpr auto Patience = std::chrono::seconds(5);

std::size_t Index(TSelection selection) { return selection == TSelection::Clipboard ? 0 : 1; }

template <typename Reply>
struct Freed {
  void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, Freed<Reply>>;

// Every change of owner: a client taking the selection, its window destroyed, its connection closed.
constexpr std::uint32_t FixesEveryChange = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                           XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                           XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

}  // namespace

class TSelectionKeeper::TServer {
 public:
  struct TRequest {
    TSelectionContent content;
    std::optional<TStoredText> stored;  // to be read once the selection is taken
    xcb_window_t ownerWindow = XCB_NONE;  // the window the selection is taken in the name of; none: the keeper's
    std::uint64_t number = 0;
  };

  explicit TServer(const std::string& display);
  ~TServer();
  bool Keep(TSelection selection, TRequest request, std::chrono::milliseconds timeout);
  std::optional<std::uint32_t> ChangedAt(TSelection selection, std::chrono::milliseconds timeout);

 private:
  struct TAnswer {
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::shared_ptr<const std::string> data;
  };
  struct THeld {
    bool owned = false;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    std::vector<TAnswer> answers;
  };
  // The callers' questions when a selection last changed owner, answered together.
  struct TQuestion {
    std::uint64_t number = 0;
  };
  // An answer too large for one request, given piece by piece as the requestor deletes each
  // (the INCR protocol of the ICCCM).
  struct TTransfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::shared_ptr<const std::string> data;
    std::size_t offset = 0;
    Clock::time_point heard;
  };

  void Run();
  bool TakeRequests();
  void HandleQueued();
  void Handle(const xcb_generic_event_t* event);
  void WatchOwners();
  void Settle(xcb_timestamp_t now);
  bool Acquire(std::size_t index, TRequest& request, xcb_timestamp_t now);
  void ReadStored(std::size_t index, const TStoredText& stored);
  std::vector<TAnswer> Answers(TSelectionContent& content);
  void Answer(const xcb_selection_request_event_t& request);
  bool Provide(const THeld& held, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
  void Continue(const xcb_property_notify_event_t& notify);
  void Forget(xcb_window_t requestor);
  void ExpireTransfers();
  void HandOverToManager();
  void WaitForEvents(std::optional<std::chrono::milliseconds> timeout);
  std::optional<TSelection> SelectionOf(xcb_atom_t atom) const;
  xcb_atom_t Intern(const std::string& name);

  xcb_connection_t* FConnection = nullptr;
  xcb_window_t FWindow = XCB_NONE;
  int FWake = -1;
  std::size_t FChunk = 0;  // the most bytes one property request carries
  std::uint8_t FFixesNotify = 0;  // the type of XFixes' selection notification; 0 without XFixes
  xcb_atom_t FClipboard = XCB_NONE, FTargets = XCB_NONE, FTimestamp = XCB_NONE, FIncr = XCB_NONE,
             FTimeProperty = XCB_NONE, FManager = XCB_NONE, FSaveTargets = XCB_NONE, FSaveProperty = XCB_NONE;

  // Shared with the callers of Keep.
  std::mutex FMutex;
  std::condition_variable FSettled;
  std::array<std::optional<TRequest>, 2> FRequests;
  std::array<std::uint64_t, 2> FSettledNumber{};
  std::array<bool, 2> FSettledOwned{};
  std::optional<TQuestion> FQuestion;
  std::uint64_t FAnsweredNumber = 0;
  std::array<std::optional<xcb_timestamp_t>, 2> FAnswered;
  std::uint64_t FNumber = 0;
  bool FStopping = false;

  // The keeper's thread alone.
  std::array<std::optional<TRequest>, 2> FPending;
  std::optional<TQuestion> FPendingQuestion;
  std::array<THeld, 2> FHeld;
  // When each selection last changed owner, by anyone, as the X server recorded it (XFixes tells
  // every change); none before the first change the keeper heard of.
  std::array<std::optional<xcb_timestamp_t>, 2> FChanged;
  std::vector<TTransfer> FTransfers;
  std::map<std::string, xcb_atom_t> FAtoms;

  std::thread FThread;
};

TSelectionKeeper::TServer::TServer(const std::string& display) {
  int screenNumber = 0;
  FConnection = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(FConnection)) {
    xcb_disconnect(FConnection);
    throw std::runtime_error("the selection keeper cannot connect to the X display \"" + display + "\"");
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
  for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
  // Property changes on its own window give the keeper the server's time, which the ICCCM asks
  // an owner to take a selection with.
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  FWindow = xcb_generate_id(FConnection);
  xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, screens.data->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  FClipboard = Intern("CLIPBOARD");
  FTargets = Intern("TARGETS");
  FTimestamp = Intern("TIMESTAMP");
  FIncr = Intern("INCR");
  FTimeProperty = Intern("SDLFRAME_SELECTION_TIME");
  FManager = Intern("CLIPBOARD_MANAGER");
  FSaveTargets = Intern("SAVE_TARGETS");
  FSaveProperty = Intern("SDLFRAME_SELECTION_SAVED");
  // A ChangeProperty request has 24 bytes of its own, 4 more when it is a big request.
  FChunk = static_cast<std::size_t>(xcb_get_maximum_request_length(FConnection)) * 4 - 28;
  WatchOwners();
  FWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FWake < 0) {
    xcb_disconnect(FConnection);
    throw std::runtime_error("the selection keeper cannot make its wake-up descriptor");
  }
  xcb_flush(FConnection);
  FThread = std::thread([this] { Run(); });
}

TSelectionKeeper::TServer::~TServer() {
  {
    const std::lock_guard lock(FMutex);
    FStopping = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
  FThread.join();
  close(FWake);
  xcb_disconnect(FConnection);
}

bool TSelectionKeeper::TServer::Keep(TSelection selection, TRequest request, std::chrono::milliseconds timeout) {
  const std::size_t index = Index(selection);
  std::unique_lock lock(FMutex);
  const std::uint64_t number = ++FNumber;
  request.number = number;
  FRequests[index] = std::move(request);
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
  if (!FSettled.wait_for(lock, timeout, [&] { return FSettledNumber[index] >= number; })) return false;
  return FSettledOwned[index];
}

std::optional<std::uint32_t> TSelectionKeeper::TServer::ChangedAt(TSelection selection, std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  const std::uint64_t number = ++FNumber;
  FQuestion = TQuestion{number};
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
  if (!FSettled.wait_for(lock, timeout, [&] { return FAnsweredNumber >= number; })) return std::nullopt;
  return FAnswered[Index(selection)];
}

// The X server's own record of a selection's last change of owner cannot be asked for; the XFixes
// extension tells each change as it happens, to the keeper's window.
void TSelectionKeeper::TServer::WatchOwners() {
  const xcb_query_extension_reply_t* const fixes = xcb_get_extension_data(FConnection, &xcb_xfixes_id);
  if (!fixes || !fixes->present) return;
  // The version must be agreed on before any other request of the extension.
  const Owned<xcb_xfixes_query_version_reply_t> version(
      xcb_xfixes_query_version_reply(FConnection, xcb_xfixes_query_version(FConnection, 1, 0), nullptr));
  if (!version) return;
  for (const xcb_atom_t selection : {FClipboard, static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY)})
    xcb_xfixes_select_selection_input(FConnection, FWindow, selection, FixesEveryChange);
  FFixesNotify = fixes->first_event;
}

xcb_atom_t TSelectionKeeper::TServer::Intern(const std::string& name) {
  if (const auto known = FAtoms.find(name); known != FAtoms.end()) return known->second;
  const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      FConnection, xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  if (atom != XCB_NONE) FAtoms.emplace(name, atom);
  return atom;
}

std::optional<TSelection> TSelectionKeeper::TServer::SelectionOf(xcb_atom_t atom) const {
  if (atom == FClipboard) return TSelection::Clipboard;
  if (atom == XCB_ATOM_PRIMARY) return TSelection::Primary;
  return std::nullopt;
}

void TSelectionKeeper::TServer::Run() {
  for (;;) {
    const bool stopping = TakeRequests();
    HandleQueued();
    ExpireTransfers();
    if (stopping || xcb_connection_has_error(FConnection)) break;
    WaitForEvents(FTransfers.empty() ? std::nullopt : std::optional(std::chrono::milliseconds(1000)));
  }
  if (!xcb_connection_has_error(FConnection)) HandOverToManager();
  // Whoever waits for a selection the keeper could not take hears so now.
  const std::lock_guard lock(FMutex);
  for (std::size_t i = 0; i < 2; ++i)
    if (FPending[i] || FRequests[i]) FSettledNumber[i] = FNumber;
  FAnsweredNumber = FNumber;
  FAnswered = {};
  FSettled.notify_all();
}

// Moves the callers' requests and questions to the keeper's side and asks the server for its time,
// which the next property notification on the keeper's window brings, after every event the server
// sent before it. Returns whether the keeper stops.
bool TSelectionKeeper::TServer::TakeRequests() {
  bool asked = false;
  bool stopping = false;
  {
    const std::lock_guard lock(FMutex);
    for (std::size_t i = 0; i < 2; ++i)
      if (FRequests[i]) {
        FPending[i] = std::move(FRequests[i]);
        FRequests[i].reset();
        asked = true;
      }
    if (FQuestion) {
      FPendingQuestion = FQuestion;
      FQuestion.reset();
      asked = true;
    }
    stopping = FStopping;
  }
  if (asked) xcb_change_property(FConnection, XCB_PROP_MODE_APPEND, FWindow, FTimeProperty, XCB_ATOM_STRING, 8, 0, nullptr);
  return stopping;
}

void TSelectionKeeper::TServer::HandleQueued() {
  while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(FConnection)}) Handle(event.get());
  xcb_flush(FConnection);
}

// Waits until the server sends something, a caller makes a request or the timeout passes.
void TSelectionKeeper::TServer::WaitForEvents(std::optional<std::chrono::milliseconds> timeout) {
  std::array<pollfd, 2> watched{pollfd{xcb_get_file_descriptor(FConnection), POLLIN, 0}, pollfd{FWake, POLLIN, 0}};
  const int ready = poll(watched.data(), watched.size(), timeout ? static_cast<int>(timeout->count()) : -1);
  if (ready > 0 && (watched[1].revents & POLLIN)) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read_ = read(FWake, &count, sizeof count);
  }
}

void TSelectionKeeper::TServer::Handle(const xcb_generic_event_t* event) {
  if (FFixesNotify != 0 && (event->response_type & 0x7f) == FFixesNotify) {
    const auto& notify = *reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (const auto selection = SelectionOf(notify.selection)) FChanged[Index(*selection)] = notify.selection_timestamp;
    return;
  }
  switch (event->response_type & 0x7f) {
    case 0:
      // An error: a requestor's window may go away while it is being answered; nothing to do.
      break;
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (notify.window == FWindow && notify.atom == FTimeProperty && notify.state == XCB_PROPERTY_NEW_VALUE)
        Settle(notify.time);
      else
        Continue(notify);
      break;
    }
    case XCB_SELECTION_REQUEST:
      Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
      break;
    case XCB_SELECTION_CLEAR: {
      // Another client took the selection: what the keeper held is the past now. A clear from
      // before the keeper took it again is old news.
      const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(event);
      if (const auto selection = SelectionOf(clear.selection)) {
        THeld& held = FHeld[Index(*selection)];
        if (held.owned && clear.time >= held.since) held = THeld{};
      }
      break;
    }
    case XCB_DESTROY_NOTIFY:
      Forget(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
      break;
    default:
      break;
  }
}

// Everything asked before the server's time `now` came back: the pending copies are taken, the
// questions answered, and only then is stored text read, which the callers do not wait for.
void TSelectionKeeper::TServer::Settle(xcb_timestamp_t now) {
  std::array<std::optional<TStoredText>, 2> reads;
  for (std::size_t i = 0; i < 2; ++i) {
    if (!FPending[i]) continue;
    TRequest request = std::move(*FPending[i]);
    FPending[i].reset();
    if (Acquire(i, request, now)) reads[i] = std::move(request.stored);
  }
  if (FPendingQuestion) {
    const std::lock_guard lock(FMutex);
    FAnsweredNumber = std::max(FAnsweredNumber, FPendingQuestion->number);
    FAnswered = FChanged;
    FPendingQuestion.reset();
    FSettled.notify_all();
  }
  for (std::size_t i = 0; i < 2; ++i)
    if (reads[i]) ReadStored(i, *reads[i]);
}

// Events that come meanwhile wait in the connection's queue: no request is answered before the
// text is there.
void TSelectionKeeper::TServer::ReadStored(std::size_t index, const TStoredText& stored) {
  const xcb_atom_t property = Intern(stored.property);
  const Owned<xcb_get_property_reply_t> value(xcb_get_property_reply(
      FConnection, xcb_get_property(FConnection, 0, stored.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
      nullptr));
  if (!value || value->format != 8) return;
  const auto* const bytes = static_cast<const char*>(xcb_get_property_value(value.get()));
  TSelectionContent text = Utf8TextContent(std::string(bytes, static_cast<std::size_t>(xcb_get_property_value_length(value.get()))));
  FHeld[index].answers = Answers(text);
}

// The keeper takes the selection with the time of its last change of owner, not the server's
// present time: the toolkit takes a selection with the time of the last event it read, which can
// be older than the present, and the X server ignores a request older than the last change. Taken
// with the present time, the widgets' next copy, or their clearing the clipboard, in the same
// turn of the message loop would be lost.
bool TSelectionKeeper::TServer::Acquire(std::size_t index, TRequest& request, xcb_timestamp_t now) {
  std::vector<TAnswer> answers = Answers(request.content);
  const xcb_timestamp_t time = FChanged[index].value_or(now);
  const xcb_atom_t selection = index == 0 ? FClipboard : XCB_ATOM_PRIMARY;
  const xcb_window_t window = request.ownerWindow != XCB_NONE ? request.ownerWindow : FWindow;
  xcb_set_selection_owner(FConnection, window, selection, time);
  const Owned<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, selection), nullptr));
  // Whoever owns it in the keeper's name or another's, the X server sends the requests to the
  // client that took it, and a clear when another takes it.
  const bool owned = owner && owner->owner == window;
  if (owned) FHeld[index] = THeld{true, time, std::move(answers)};
  const std::lock_guard lock(FMutex);
  FSettledNumber[index] = std::max(FSettledNumber[index], request.number);
  FSettledOwned[index] = owned;
  FSettled.notify_all();
  return owned;
}

// Each target once, by its atom.
std::vector<TSelectionKeeper::TServer::TAnswer> TSelectionKeeper::TServer::Answers(TSelectionContent& content) {
  std::vector<TAnswer> answers;
  for (TSelectionTarget& target : content) {
    const xcb_atom_t name = Intern(target.target);
    const xcb_atom_t type = Intern(target.type);
    const bool repeated = std::any_of(answers.begin(), answers.end(), [&](const TAnswer& a) { return a.target == name; });
    if (name != XCB_NONE && type != XCB_NONE && target.data && !repeated) answers.push_back({name, type, std::move(target.data)});
  }
  return answers;
}

// Every request is answered, also one timed before the keeper took the selection: the toolkit
// names the time of the last event it read, which can be older than the keeper's ownership.
void TSelectionKeeper::TServer::Answer(const xcb_selection_request_event_t& request) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = XCB_NONE;
  if (const auto selection = SelectionOf(request.selection)) {
    const THeld& held = FHeld[Index(*selection)];
    // A client of the old conventions names no property: the target is the property then.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    if (held.owned && Provide(held, request.requestor, request.target, property)) notify.property = property;
  }
  // An event sent is always 32 bytes long.
  std::array<char, 32> sent{};
  std::memcpy(sent.data(), &notify, sizeof notify);
  xcb_send_event(FConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, sent.data());
}

bool TSelectionKeeper::TServer::Provide(const THeld& held, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
  if (target == FTargets) {
    std::vector<xcb_atom_t> targets{FTargets, FTimestamp};
    for (const TAnswer& answer : held.answers) targets.push_back(answer.target);
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(targets.size()), targets.data());
    return true;
  }
  if (target == FTimestamp) {
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &held.since);
    return true;
  }
  const auto answer = std::find_if(held.answers.begin(), held.answers.end(), [&](const TAnswer& a) { return a.target == target; });
  if (answer == held.answers.end()) return false;
  const std::string& data = *answer->data;
  if (data.size() <= FChunk) {
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, requestor, property, answer->type, 8,
                        static_cast<std::uint32_t>(data.size()), data.data());
    return true;
  }
  // Too large for one request: the requestor gets the size first, then a piece each time it
  // deletes the property, then an empty piece. The keeper watches its window for that.
  const std::uint32_t size = static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), UINT32_MAX));
  xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, requestor, property, FIncr, 32, 1, &size);
  const std::uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(FConnection, requestor, XCB_CW_EVENT_MASK, &watch);
  FTransfers.push_back({requestor, property, answer->type, answer->data, 0, Clock::now()});
  return true;
}

void TSelectionKeeper::TServer::Continue(const xcb_property_notify_event_t& notify) {
  if (notify.state != XCB_PROPERTY_DELETE) return;
  const auto transfer = std::find_if(FTransfers.begin(), FTransfers.end(), [&](const TTransfer& t) {
    return t.requestor == notify.window && t.property == notify.atom;
  });
  if (transfer == FTransfers.end()) return;
  const std::size_t piece = std::min(FChunk, transfer->data->size() - transfer->offset);
  xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property, transfer->type, 8,
                      static_cast<std::uint32_t>(piece), transfer->data->data() + transfer->offset);
  transfer->offset += piece;
  transfer->heard = Clock::now();
  if (piece == 0) {
    const xcb_window_t requestor = transfer->requestor;
    FTransfers.erase(transfer);
    if (std::none_of(FTransfers.begin(), FTransfers.end(), [&](const TTransfer& t) { return t.requestor == requestor; })) {
      const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
      xcb_change_window_attributes(FConnection, requestor, XCB_CW_EVENT_MASK, &none);
    }
  }
}

void TSelectionKeeper::TServer::Forget(xcb_window_t requestor) {
  std::erase_if(FTransfers, [&](const TTransfer& t) { return t.requestor == requestor; });
}

void TSelectionKeeper::TServer::ExpireTransfers() {
  const auto now = Clock::now();
  for (auto t = FTransfers.begin(); t != FTransfers.end();) {
    if (now - t->heard < Patience) {
      ++t;
      continue;
    }
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(FConnection, t->requestor, XCB_CW_EVENT_MASK, &none);
    t = FTransfers.erase(t);
  }
  xcb_flush(FConnection);
}

// The clipboard manager protocol: asked to save the targets, the manager converts each from the
// keeper, which answers until the manager says it is done.
void TSelectionKeeper::TServer::HandOverToManager() {
  if (!FHeld[0].owned) return;
  const Owned<xcb_get_selection_owner_reply_t> manager(
      xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, FManager), nullptr));
  if (!manager || manager->owner == XCB_NONE) return;
  xcb_convert_selection(FConnection, FWindow, FManager, FSaveTargets, FSaveProperty, FHeld[0].since);
  xcb_flush(FConnection);
  const auto deadline = Clock::now() + Patience;
  while (Clock::now() < deadline && !xcb_connection_has_error(FConnection)) {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(FConnection)}) {
      if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
          reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->selection == FManager)
        return;
      Handle(event.get());
    }
    xcb_flush(FConnection);
    WaitForEvents(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
  }
}

TSelectionKeeper::TSelectionKeeper(const std::string& display) : FServer(std::make_unique<TServer>(display)) {}

TSelectionKeeper::~TSelectionKeeper() = default;

bool TSelectionKeeper::Keep(TSelection selection, TSelectionContent content, std::chrono::milliseconds timeout,
                            std::uint32_t ownerWindow) {
  return FServer->Keep(selection, {std::move(content), std::nullopt, ownerWindow}, timeout);
}

bool TSelectionKeeper::KeepStoredText(TSelection selection, TStoredText stored, std::chrono::milliseconds timeout) {
  return FServer->Keep(selection, {{}, std::move(stored)}, timeout);
}

std::optional<std::uint32_t> TSelectionKeeper::ChangedAt(TSelection selection, std::chrono::milliseconds timeout) {
  return FServer->ChangedAt(selection, timeout);
}

}  // namespace tk
