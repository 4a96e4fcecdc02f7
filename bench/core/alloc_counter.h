#pragma once
// Counts heap allocations through a replaced global operator new (one per benchmark program).
#include <atomic>
#include <cstdlib>
#include <new>

namespace hf::bench {
inline std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
  hf::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// The nothrow forms too (the standard library's temporary buffers use them), so every block
// is malloc's and every release is free's, also under the sanitizers.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  hf::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return ::operator new(n, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
