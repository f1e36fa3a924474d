#pragma once
// Keeps what this program copied on the X selections (CLIPBOARD and PRIMARY) with an X connection
// and a window of its own, answered from a thread of its own. The toolkit and SDL code hosted on a
// frame both wait on the one UI thread for a selection owner's answer, and each answers only from
// that thread: when one of them owned a selection the other asked for, each waited for the other
// until it gave up. The keeper answers every client (those two and other programs) at once,
// whatever the UI thread is doing. It uses no toolkit and no SDL call.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {

enum class TSelection { Clipboard, Primary };

// One form a client may ask a selection's content in: the target it names ("UTF8_STRING",
// "text/html"), the type the answer is given ("UTF8_STRING" for "TEXT") and its bytes.
struct TSelectionTarget {
  std::string target;
  std::string type;
  std::shared_ptr<const std::string> data;
};
using TSelectionContent = std::vector<TSelectionTarget>;

// Text another client of the same X display left in a property of a window (SDL keeps the text it
// copies on the root window), as UTF-8 bytes.
struct TStoredText {
  std::uint32_t window = 0;
  std::string property;
};

class TSelectionKeeper {
 public:
  // Connects to the X display of that name; throws std::runtime_error when it cannot.
  explicit TSelectionKeeper(const std::string& display);
  // Hands the clipboard to the desktop's clipboard manager, when one runs, as the toolkit does
  // at exit for a selection it owns; then lets go of both selections.
  ~TSelectionKeeper();
  TSelectionKeeper(const TSelectionKeeper&) = delete;
  TSelectionKeeper& operator=(const TSelectionKeeper&) = delete;

  // Takes the selection with the content, in place of what it held, with the time of the
  // selection's last change of owner (so that a client whose clock lags, as the toolkit's does,
  // can still take it after the keeper). Returns whether the keeper owns the selection now, after
  // waiting up to `timeout` for the X server. Whoever takes the selection from the keeper, or gives
  // it up while the keeper owns it, leaves the keeper owning nothing.
  // With `ownerWindow`, another client's window on the display, the keeper takes the selection in
  // that window's name: the X server still sends every request, and the clear when another client
  // takes it, to the keeper, while that client (the toolkit, whose copy it is) sees its own window
  // as the owner and reads its own copy without asking anyone.
  bool Keep(TSelection selection, TSelectionContent content, std::chrono::milliseconds timeout,
            std::uint32_t ownerWindow = 0);
  // The same for stored text, in the forms of Utf8TextContent (text_forms.h): the keeper takes the
  // selection, tells the caller, then reads the text on its own thread and answers with it (a
  // request in the meantime waits for the read). The text read is the property's value then.
  bool KeepStoredText(TSelection selection, TStoredText stored, std::chrono::milliseconds timeout);

  // The time the X server recorded for the selection's last change of owner, counting every change
  // made before the call; none when the keeper has heard of no change since it started, or the X
  // server took longer than `timeout`. Another client taking the selection with this time keeps
  // the toolkit's later copies in the same turn from being ignored.
  std::optional<std::uint32_t> ChangedAt(TSelection selection, std::chrono::milliseconds timeout);

 private:
  class TServer;
  std::unique_ptr<TServer> FServer;
};

}  // namespace tk
