#pragma once
// Runs toolkit callbacks so that no exception ever reaches Qt's event loop: whatever escapes
// goes to the application's exception report.
#include <exception>
#include <utility>

namespace tk {

void HandleException(std::exception_ptr error);
// Reports the exception from the message loop, once the current message is done: for paints,
// where a modal report box would run a message loop inside the paint.
void HandleExceptionLater(std::exception_ptr error);

template <typename Callback>
void Guarded(Callback&& callback) noexcept {
  try {
    std::forward<Callback>(callback)();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace tk
