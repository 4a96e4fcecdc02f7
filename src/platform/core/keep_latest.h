#pragma once
// KeepLatest: appends to a record a long session keeps in memory (felt haptics, analytics
// events kept for tests and state reports), dropping the oldest half once `kept` are held.
// The record stays bounded however long the session runs, and once it has reached its size
// the dropping moves elements but allocates nothing.
#include <cstddef>
#include <utility>
#include <vector>

namespace hf {

template <class T>
void KeepLatest(std::vector<T>& record, T item, size_t kept) {
  if (kept > 1 && record.size() >= kept)
    record.erase(record.begin(), record.begin() + std::ptrdiff_t(kept / 2));
  record.push_back(std::move(item));
}

}  // namespace hf
