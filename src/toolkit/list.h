#pragma once
// The toolkit's ordered list: entries keep insertion order, an entry's index is its position,
// and every indexed access checks the index against the count.
#include <cstdint>
#include <vector>

#include "exceptions.h"

namespace tk {

template <typename T>
class TList {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }

  // Appends and returns the new entry's index.
  std::int32_t Add(const T& item) {
    FItems.push_back(item);
    return Count() - 1;
  }

  const T& operator[](std::int32_t index) const { return FItems[Checked(index)]; }
  T& operator[](std::int32_t index) { return FItems[Checked(index)]; }

  void Delete(std::int32_t index) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
  void Clear() { FItems.clear(); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::size_t Checked(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
    return static_cast<std::size_t>(index);
  }

  std::vector<T> FItems;
};

}  // namespace tk
