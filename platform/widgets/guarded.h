#pragma once
// Event handlers run guarded: an error a handler raises is shown in the
// application's error box and the program goes on, as a desktop program's
// top-level handler does. `connectGuarded` wires a signal to a handler that
// runs this way, so no window wraps its connections by hand.

#include <QCloseEvent>
#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace widgets {

// Shows the error box with the exception's message. Never throws: a failure of
// the box itself must not escape an event handler.
void showException(const std::exception& e) noexcept;

template <class F>
void guarded(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    showException(e);
  } catch (...) {
    // Nothing of ours throws other kinds; they end the handler without a box.
  }
}

// Lets a window close when `mayClose`, run guarded, says so; an error it
// raises is shown and the window stays.
template <class F>
void closeIfAllowed(QCloseEvent* e, F&& mayClose) {
  bool allowed = false;
  guarded([&] { allowed = std::forward<F>(mayClose)(); });
  if (allowed) {
    e->accept();
  } else {
    e->ignore();
  }
}

namespace detail {

// Calls `handler` with the signal's arguments when it takes them, else with
// none (a handler may ignore what the signal carries, as with slots).
template <class Receiver, class Handler, class... Args>
void invokeHandler(Receiver* receiver, Handler& handler, Args&&... args) {
  if constexpr (std::is_member_function_pointer_v<Handler>) {
    if constexpr (std::is_invocable_v<Handler&, Receiver*, Args...>) {
      std::invoke(handler, receiver, std::forward<Args>(args)...);
    } else {
      std::invoke(handler, receiver);
    }
  } else if constexpr (std::is_invocable_v<Handler&, Args...>) {
    std::invoke(handler, std::forward<Args>(args)...);
  } else {
    std::invoke(handler);
  }
}

}  // namespace detail

// Connects `signal` of `sender` to `handler`, run guarded in the context of
// `receiver` (the connection ends with either object). `handler` is a member
// function of the receiver or any callable.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
  return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) mutable {
    guarded([&] { detail::invokeHandler(receiver, handler, std::forward<decltype(args)>(args)...); });
  });
}

}  // namespace widgets
