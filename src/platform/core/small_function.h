#pragma once
// A move-only callable with inline storage: callbacks of tweens, delayed calls and UI events
// never touch the heap. A capture too large for the buffer is a compile error, not a hidden
// allocation.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace hf {

template <class Sig, size_t Size = 48>
class SmallFunction;

template <class R, class... Args, size_t Size>
class SmallFunction<R(Args...), Size> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction>>>
  SmallFunction(F&& f) {  // NOLINT: implicit by design, like std::function
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Size, "capture too large for SmallFunction");
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned capture");
    new (buf_) Fn(std::forward<F>(f));
    call_ = [](void* p, Args... a) -> R {
      return (*static_cast<Fn*>(p))(std::forward<Args>(a)...);
    };
    manage_ = [](void* dst, void* src, bool destroy) {
      if (destroy) {
        static_cast<Fn*>(src)->~Fn();
      } else {
        new (dst) Fn(std::move(*static_cast<Fn*>(src)));
        static_cast<Fn*>(src)->~Fn();
      }
    };
  }
  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... a) const {
    return call_(const_cast<unsigned char*>(buf_), std::forward<Args>(a)...);
  }
  void Reset() {
    if (manage_) manage_(nullptr, buf_, true);
    call_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void MoveFrom(SmallFunction& o) {
    if (o.manage_) o.manage_(buf_, o.buf_, false);
    call_ = o.call_;
    manage_ = o.manage_;
    o.call_ = nullptr;
    o.manage_ = nullptr;
  }
  alignas(std::max_align_t) unsigned char buf_[Size];
  R (*call_)(void*, Args...) = nullptr;
  void (*manage_)(void*, void*, bool) = nullptr;
};

using Callback = SmallFunction<void()>;

}  // namespace hf
