#pragma once
// The archive library's calls as the panel makes them: a failure the library
// reports is raised as an error, so that a command stops there and its
// message reaches the error box instead of passing unseen.

#include <cstdint>
#include <string>

#include "texeditor/archive/img_library.h"

namespace tessary {

class TImgCalls {
 public:
  // What the library tells beside failures while opening (a directory put
  // back after an interrupted change), empty when nothing.
  std::string loadImg(const std::string& dirPath);
  int fileCount() const { return lib_.fileCount(); }
  TImgEntry getThisFile(int index) const;
  // The entry's size in sectors, for drawing: 0 for an entry that is not
  // there, and nothing reported.
  std::uint32_t sectorsOf(int index) const;
  void setThisFile(int index, const TImgEntry& entry);
  void exportFile(int index, const std::string& path);
  void replaceFile(int index, const std::string& path);
  void addFile(const std::string& path);
  void removeFile(int index);
  void reDoDir();

 private:
  archive::ImgLibrary lib_;
};

}  // namespace tessary
