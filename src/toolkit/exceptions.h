#pragma once
// The toolkit's exception classes and its always-active assertion.
#include <stdexcept>
#include <string>

namespace tk {

// Base of the toolkit's exceptions; carries a message only.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The silent exception: the default exception report drops it.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

class EArgumentOutOfRangeException : public Exception {
 public:
  EArgumentOutOfRangeException() : Exception("Argument out of range") {}
};

class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// Raises EAssertionFailed with "<message> (<source file>, line <n>)".
[[noreturn]] void AssertionFailed(const char* message, const char* file, int line);

}  // namespace tk

// Always active, whatever the build type.
#define TK_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::tk::AssertionFailed("Assertion failure", __FILE__, __LINE__))
