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
    if (failure.empty()) failure = m;
  });
  struct Reset {
    ~Reset() { archive::ImgLibrary::setReportHandler({}); }
  } reset;
  call();
  if (!failure.empty()) throw texts::Error(failure);
}

}  // namespace

void TImgCalls::loadImg(const std::string& dirPath) {
  checked([&] { lib_.loadImg(dirPath); });
}

TImgEntry TImgCalls::getThisFile(int index) const {
  TImgEntry e{};
  checked([&] { e = lib_.getThisFile(index); });
  return e;
}

std::uint32_t TImgCalls::sectorsOf(int index) const {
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
