/*
 * Each archive library call runs inside checked, which keeps the first report the library makes
 * during the call and raises it as texts::Error once the call returns. The handler is cleared on
 * every way out. loadImg also hooks the library's notice and returns its text. sectorsOf bypasses
 * checked and tests the index itself, so drawing a line never raises.
 */
#include "texeditor/ui/imgpanel/img_calls.h"

#include "platform/texts/texts.h"

namespace tessary {
namespace {

// Runs one library call with its reports collected; the first one is
// raised once the call is back.
template <class F>
void checked(F&& call) {
  std::string failure;
  archive::ImgLibrary::setReportHandler([&failure](const std::string& m) {
    // Later reports of the same call are dropped.
    if (failure.empty()) failure = m;
  });
  // Clears the handler even when the call throws, so no later report writes into the destroyed
  // local string.
  struct Reset {
    ~Reset() { archive::ImgLibrary::setReportHandler({}); }
  } reset;
  call();
  if (!failure.empty()) throw texts::Error(failure);
}

}  // namespace

std::string TImgCalls::loadImg(const std::string& dirPath) {
  std::string notice;
  // Each notice overwrites the last, so only the final one is returned.
  IMGSetNoticeHook([](const char* m, void* to) { *static_cast<std::string*>(to) = m; }, &notice);
  struct Reset {
    ~Reset() { IMGSetNoticeHook(nullptr, nullptr); }
  } reset;
  checked([&] { lib_.loadImg(dirPath); });
  return notice;
}

TImgEntry TImgCalls::getThisFile(int index) const {
  TImgEntry e{};
  checked([&] { e = lib_.getThisFile(index); });
  return e;
}

std::uint32_t TImgCalls::sectorsOf(int index) const {
  // An index out of range returns 0 without calling the library, so it reports nothing.
  if (index < 0 || index >= lib_.fileCount()) return 0;
  return lib_.getThisFile(index).size;
}

void TImgCalls::setThisFile(int index, const TImgEntry& entry) {
  checked([&] { lib_.setThisFile(index, entry); });
}

void TImgCalls::exportFile(int index, const std::string& path) {
  checked([&] { lib_.exportFile(index, path); });
}

void TImgCalls::replaceFile(int index, const std::string& path) {
  checked([&] { lib_.replaceFile(index, path); });
}

void TImgCalls::addFile(const std::string& path) {
  checked([&] { lib_.addFile(path); });
}

void TImgCalls::removeFile(int index) {
  checked([&] { lib_.removeFile(index); });
}

void TImgCalls::reDoDir() {
  checked([&] { lib_.reDoDir(); });
}

}  // namespace tessary
