/*
 * Spawns a shell that loops for ever and ties its life to the object: the constructor throws when
 * it cannot start, the destructor kills it and reaps it.
 */
#include "busy_core.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

TBusyCore::TBusyCore() {
  char shell[] = "sh", option[] = "-c", loop[] = "while :; do :; done";
  char* arguments[] = {shell, option, loop, nullptr};
  if (posix_spawnp(&FProcess, "sh", nullptr, nullptr, arguments, environ) != 0)
    throw std::runtime_error("cannot start a process to keep a core busy");
}

TBusyCore::~TBusyCore() {
  kill(FProcess, SIGKILL);
  waitpid(FProcess, nullptr, 0);
}
