#pragma once
// What the format code asks of the program's windows while it works. The
// program sets these at start-up; unset (tests, tools, fuzzing) they do
// nothing.

#include <functional>
#include <string>
#include <utility>

namespace txd {

// Lets pending window messages run once.
inline std::function<void()> processmessages;
// Shows a text in the progress window's label.
inline std::function<void(const std::string& text)> setprogresslabel;

inline void runprocessmessages() {
  if (processmessages) processmessages();
}

// Holds both hooks off for its lifetime, for format work done while a window
// paints: letting window messages run there would start another painting
// inside the current one.
class WindowHooksOff {
 public:
  WindowHooksOff() : messages_(std::move(processmessages)), label_(std::move(setprogresslabel)) {
    processmessages = nullptr;
    setprogresslabel = nullptr;
  }
  ~WindowHooksOff() {
    processmessages = std::move(messages_);
    setprogresslabel = std::move(label_);
  }
  WindowHooksOff(const WindowHooksOff&) = delete;
  WindowHooksOff& operator=(const WindowHooksOff&) = delete;

 private:
  std::function<void()> messages_;
  std::function<void(const std::string& text)> label_;
};

}  // namespace txd
