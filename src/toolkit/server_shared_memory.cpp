#include "server_shared_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace tk {

TServerSharedMemory::TServerSharedMemory(xcb_connection_t* connection) : FConnection(connection) {
  const xcb_query_extension_reply_t* const extension = xcb_get_extension_data(FConnection, &xcb_shm_id);
  FRefused = !extension || !extension->present;
}

TServerSharedMemory::~TServerSharedMemory() { Release(); }

void TServerSharedMemory::Release() {
  if (!FMemory) return;
  // No wait for the server: every put waits until the server has read the block, and the server
  // keeps its own mapping until it takes the detach.
  xcb_shm_detach(FConnection, FSegment);
  shmdt(FMemory);
  FMemory = nullptr;
  FBytes = 0;
}

std::uint8_t* TServerSharedMemory::Reserve(std::size_t bytes) {
  if (FRefused) return nullptr;
  if (FMemory && bytes <= FBytes) return FMemory;
  Release();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;  // more than the system lets a block have: this picture goes the other way
  void* const memory = shmat(id, nullptr, 0);
  const std::uint32_t segment = xcb_generate_id(FConnection);
  xcb_generic_error_t* const error =
      memory == reinterpret_cast<void*>(-1)
          ? nullptr
          : xcb_request_check(FConnection, xcb_shm_attach_checked(FConnection, segment, static_cast<std::uint32_t>(id), 1));
  // Marked for removal now: the block goes when the last of this process and the server lets go
  // of it, also when the process ends without a word.
  shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1) || error) {
    // A server on another machine cannot attach it.
    std::free(error);
    if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
    FRefused = true;
    return nullptr;
  }
  FMemory = static_cast<std::uint8_t*>(memory);
  FBytes = bytes;
  FSegment = segment;
  return FMemory;
}

}  // namespace tk
