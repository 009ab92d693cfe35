// What a tap runs: a parameterless callable kept inside the hit record
// itself, so that registering a frame's hit areas never touches the heap.
// A callable must fit kHandlerBytes (a compile error says so otherwise):
// capture ids and pointers, not containers. Empty, it is a blocker.
//
//   app.addHit(x, y, w, h, [this, id] { openBuilding(id); });
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace game {

inline constexpr std::size_t kHandlerBytes = 64;

class Handler {
 public:
  Handler() = default;
  Handler(std::nullptr_t) {}
  template <typename F, typename D = std::decay_t<F>,
            typename = std::enable_if_t<!std::is_same_v<D, Handler> && std::is_invocable_r_v<void, D&>>>
  Handler(F&& callable) {  // NOLINT: converts like std::function
    static_assert(sizeof(D) <= kHandlerBytes, "a tap handler captures too much: capture ids, not containers");
    static_assert(alignof(D) <= alignof(std::max_align_t), "a tap handler needs an odd alignment");
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || std::is_same_v<D, std::function<void()>>)
      if (!callable) return;  // an empty function is a blocker, as with std::function
    new (store_) D(std::forward<F>(callable));
    ops_ = &kOps<D>;
  }
  Handler(const Handler& other) { copyFrom(other); }
  Handler& operator=(const Handler& other) {
    if (this != &other) {
      reset();
      copyFrom(other);
    }
    return *this;
  }
  ~Handler() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Which callable this is, the same for every handler made from the same
  // lambda expression (one in a list's loop serves each row): null for none.
  const void* kind() const { return ops_; }
  void operator()() const {
    if (ops_) ops_->call(const_cast<unsigned char*>(store_));
  }
  void reset() {
    if (ops_) ops_->destroy(store_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    void (*call)(void*);
    void (*copy)(void* to, const void* from);
    void (*destroy)(void*);
  };
  template <typename D>
  static constexpr Ops kOps = {
      [](void* p) { (*static_cast<D*>(p))(); },
      [](void* to, const void* from) { new (to) D(*static_cast<const D*>(from)); },
      [](void* p) { static_cast<D*>(p)->~D(); },
  };
  void copyFrom(const Handler& other) {
    if (other.ops_) other.ops_->copy(store_, other.store_);
    ops_ = other.ops_;
  }

  alignas(std::max_align_t) unsigned char store_[kHandlerBytes];
  const Ops* ops_ = nullptr;
};

}  // namespace game
