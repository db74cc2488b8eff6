#pragma once
// A temporary file of one step: created empty under a fresh name in the
// user's private temporary folder, so that neither another user nor a second
// running copy of the program can read or replace it, and removed when the
// step ends, however it ends.

#include <string>

namespace imaging {

class TempFile {
 public:
  // A new file "tessary-XXXXXX<suffix>" (the X's made unique) in gettempdir().
  // Raises "Cannot create file" with the system's reason when none can be made.
  explicit TempFile(const std::string& suffix);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace imaging
