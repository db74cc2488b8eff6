#pragma once
// One open IMG archive: its entries as the caller sees them and the changes
// to them, written so that a crash at any moment leaves an archive whose
// every entry is either as it was or as it became.
//
// Rules that keep it so:
// - new data goes only into sectors that neither the directory on disk nor
//   the pending one points at (a gap, else past the last used sector), and is
//   flushed before any directory that points at it is written;
// - a version 1 ".dir" is replaced atomically;
// - a version 2 directory lives at the start of the ".img" and is rewritten
//   in place through a rollback journal (one large write is not atomic);
//   before it grows, the data in its way is copied elsewhere and a directory
//   pointing at the copies is made durable first;
// - a change that fails leaves the archive, in memory and on disk (its
//   length too), as it was before that change: its copies are cut off, a
//   directory moved to make room for it is put back, and an entry it changed
//   takes its old record again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/arkwell/data_file.h"
#include "platform/arkwell/free_space.h"
#include "platform/arkwell/img_directory.h"
#include "platform/arkwell/journal.h"

namespace arkwell {

class Archive {
 public:
  enum class Version { V1, V2 };

  // Opens the archive whose ".dir" or ".img" the path names. An ".img" that
  // begins with "VER2" carries its own directory; otherwise the ".dir" of the
  // same name is read. A journal left by an interrupted directory write is
  // put back first; `tell` hears of that, and of files found where a journal
  // would be that were left as they are. Refused while another process
  // changes the archive.
  explicit Archive(const std::string& path, const Tell& tell = {});

  // Held by the caller for the time of each change (rename, replace, add,
  // writeDirectory): another process's opening or change is refused
  // meanwhile, so none reads a directory half written or puts back the
  // journal of a change still running. Raises when another process holds
  // the archive.
  FileLock lockForChange() const;

  // Whether opening put back the directory of an interrupted change.
  bool directoryPutBack() const { return directoryPutBack_; }

  Version version() const { return version_; }
  const std::string& dirPath() const { return dirPath_; }
  const std::string& imgPath() const { return img_.path(); }

  int count() const { return static_cast<int>(entries_.size()); }
  const Entry& entry(int index) const { return entries_[checkedIndex(index)]; }

  // Data of the entry, whole sectors (a partial last sector of the file is
  // filled with zeros).
  std::vector<std::uint8_t> read(int index) const;
  void exportTo(int index, const std::string& path) const;

  // Changes written to the directory at once.
  void rename(int index, const EntryName& name);
  void replace(int index, const std::string& source);
  // Changes kept until writeDirectory.
  void add(const std::string& source);
  void remove(int index);

  // Writes the entries as they are; when that fails they stay as they were,
  // still waiting for a directory write.
  void writeDirectory();

 private:
  using Range = SectorRange;

  std::size_t checkedIndex(int index) const;
  std::uint64_t directorySectors(std::size_t slots) const;
  void recountFreeSpace();
  std::uint32_t allocate(std::uint64_t sectors, std::uint64_t lowerBound);
  std::vector<Entry> readV1Directory(std::uint64_t dataBytes) const;
  // Copies the file into free sectors; its first sector and sector count.
  std::pair<std::uint32_t, std::uint32_t> store(const std::string& source, std::size_t slotsAfter);
  void cutBackAfterFailure(std::uint64_t size) noexcept;
  void readSectors(std::uint64_t sector, std::uint8_t* dst, std::size_t bytes) const;
  void copySectors(std::uint64_t from, std::uint64_t to, std::uint64_t sectors);
  void flushData();
  // Whether the directory on disk is known to list exactly `list`.
  bool onDisk(const std::vector<Entry>& list) const { return diskKnown_ && disk_ == list; }
  void commitV1();
  std::pair<std::size_t, std::size_t> changedV2Bytes(const std::vector<Entry>& list, std::size_t slots) const;
  void commitV2(const std::vector<Entry>& list);
  std::optional<std::vector<Entry>> makeRoomForV2Directory(std::vector<Entry>& list);
  void undoGrowth(const std::vector<Entry>& diskBefore, std::uint64_t sizeBefore) noexcept;

  Version version_ = Version::V1;
  std::string dirPath_;
  DataFile img_;
  std::vector<Entry> entries_;  // as the caller sees them
  std::vector<Entry> disk_;     // as the directory on disk holds them
  // False after a failed directory write: the disk may then hold either list.
  bool diskKnown_ = true;
  // Ranges a failed directory write may have left on disk; kept in use until
  // a directory write succeeds.
  std::vector<Range> pinned_;
  // Version 2: slots of the directory area that may hold entries on disk.
  std::size_t slotsOnDisk_ = 0;
  // Sectors that none of the three lists above points at and that no change
  // since the last directory write has taken.
  FreeSpace free_;
  bool unflushed_ = false;
  Journal journal_;
  bool directoryPutBack_ = false;
};

}  // namespace arkwell
