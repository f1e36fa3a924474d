#pragma once
// Work done once after the current turn of the message loop, however often it is asked for during
// the turn (paints in a bunch, placements of one step, sizes of one layout pass). It is a queued
// call on its owner: the toolkit drops it with the owner, so it never runs after the owner went.
#include <QObject>

#include <functional>
#include <utility>

namespace tk {

class TAfterTurn {
 public:
  TAfterTurn(QObject& owner, std::function<void()> work) : FOwner(owner), FWork(std::move(work)) {}
  TAfterTurn(const TAfterTurn&) = delete;
  TAfterTurn& operator=(const TAfterTurn&) = delete;

  void Ask() {
    if (std::exchange(FAsked, true)) return;
    QMetaObject::invokeMethod(
        &FOwner,
        [this] {
          FAsked = false;
          FWork();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject& FOwner;
  std::function<void()> FWork;
  bool FAsked = false;
};

}  // namespace tk
