#pragma once
// A temporary file of one step: a fresh name in the user's private temporary
// folder, so neither another user nor a second running copy of the program
// can read or replace it, removed again when the step ends, however it ends.

#include <string>

namespace imaging {

class TempFile {
 public:
  // Creates the file empty as gettempdir() + prefix + six random characters
  // + suffix. A file that cannot be created raises texts::Error.
  TempFile(const std::string& prefix, const std::string& suffix);
  // Removes the file; when that fails, says so on the debugging output
  // ("delete file failed!") and goes on.
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace imaging
