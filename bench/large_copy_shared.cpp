/*
 * Times a large text's way through the clipboard. The text is put there through SDL, read back by
 * an xclip child over a pipe, then read by SDL itself, and both results are compared with the
 * original. While xclip runs, the caller's pump is called whenever the pipe is silent, so that the
 * clipboard's owner can answer it.
 */
#include "large_copy_shared.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "measure.h"

extern char** environ;

// The result may be shorter than asked: for 50 bytes, lines of 36 and 34 bytes are made and the
// cut leaves 36. When not even the first line fits, rfind gives npos, npos + 1 wraps to 0 and the
// text is empty.
std::string LargeCopyText(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  for (int line = 0; text.size() < bytes; ++line)
    text += "line " + std::to_string(line) + (line % 3 == 0 ? ": Grüße, 世界, κόσμε\n" : ": plain words of a document\n");
  // Cut at a whole character: nothing after the last line's end.
  text.resize(text.rfind('\n', bytes - 1) + 1);
  return text;
}

std::string PasteWithXclip(const std::function<void()>& pump) {
  std::array<int, 2> out{};
  if (pipe2(out.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe for xclip");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 does not inherit O_CLOEXEC, so xclip keeps its standard output while
  // both original pipe ends close in it.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* const argv[] = {const_cast<char*>("xclip"), const_cast<char*>("-o"), const_cast<char*>("-selection"),
                        const_cast<char*>("clipboard"), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "xclip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go before reading: while it is open, read would never report the
  // end of the output.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("xclip cannot be started");
  }
  std::string pasted;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    if (poll(&readable, 1, 1) > 0) {
      const ssize_t got = read(out[0], buffer.data(), buffer.size());
      // 0 is the end of the output; an error ends the loop too, with what was read so far.
      if (got <= 0) break;
      pasted.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    pump();
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return pasted;
}

TLargeCopyResult TimeLargeCopies(const std::string& text, int runs, const std::function<void()>& pump) {
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  std::vector<double> copies, pastes, gets;
  // Run -1 is checked like the others but not recorded, so 5 runs make 6 copies.
  for (int run = -1; run < runs; ++run) {  // one to warm up
    pump();
    auto start = Clock::now();
    SDL_SetClipboardText(text.c_str());
    const double copy = since(start);
    start = Clock::now();
    // This time includes starting xclip, waiting for its exit and comparing the text.
    const bool pasted = PasteWithXclip(pump) == text;
    const double paste = since(start);
    start = Clock::now();
    char* const got = SDL_GetClipboardText();
    const double get = since(start);
    const bool same = got && text == got;
    SDL_free(got);
    if (!pasted || !same) return {{}, std::string("the text came back changed to ") + (!pasted ? "xclip" : "SDL")};
    if (run < 0) continue;
    copies.push_back(copy);
    pastes.push_back(paste);
    gets.push_back(get);
  }
  return {{Median(copies), Median(pastes), Median(gets)}, std::nullopt};
}
