#pragma once
// Runs a function when the enclosing scope ends, however it ends (normally,
// by return, or by an exception): the one way code here restores a counter,
// a flag or a field it changed for the length of a scope.
//
//   ++depth_;
//   const scope::ScopeExit restore([this] { --depth_; });
//
// The function must not throw: it may run while an exception unwinds.

#include <type_traits>
#include <utility>

namespace scope {

template <class F>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(F f) noexcept(std::is_nothrow_move_constructible_v<F>) : f_(std::move(f)) {}
  ~ScopeExit() {
    if (active_) f_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  // The function will not run.
  void release() noexcept { active_ = false; }

 private:
  F f_;
  bool active_ = true;
};

template <class F>
ScopeExit(F) -> ScopeExit<F>;

}  // namespace scope
