#pragma once
// Another process keeping one core busy while it lives (a shell spinning), as a compiler or a
// second program would on the user's machine.
#include <sys/types.h>

class TBusyCore {
 public:
  TBusyCore();
  ~TBusyCore();
  TBusyCore(const TBusyCore&) = delete;
  TBusyCore& operator=(const TBusyCore&) = delete;

 private:
  pid_t FProcess = -1;
};
