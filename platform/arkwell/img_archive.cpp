#include "platform/arkwell/img_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "platform/arkwell/messages.h"
#include "platform/locale/ascii_case.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"

namespace arkwell {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* pattern, std::initializer_list<std::string> args) {
  throw texts::Error(texts::format(pattern, args));
}

// Game files copied from Windows keep whatever case they had ("GTA3.IMG"
// beside "gta3.dir"): when the exact name is missing, a file in the same
// folder whose name differs only in case stands for it.
std::string resolveCase(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path.string();
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string wanted = path.filename().string();
  std::vector<std::string> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (locales::asciiEqualNoCase(name, wanted)) matches.push_back(name);
  }
  if (matches.empty()) return path.string();
  std::sort(matches.begin(), matches.end());
  return (path.parent_path() / matches.front()).string();
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

constexpr std::uint64_t kMaxSector = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kCopyChunk = 1 << 20;

}  // namespace

Archive::Archive(const std::string& path, const Tell& tell) {
  fs::path base(path);
  if (base.has_extension()) base.replace_extension();
  dirPath_ = resolveCase(fs::path(base.string() + ".dir"));
  img_.open(resolveCase(fs::path(base.string() + ".img")));
  // A live change holds the archive until its journal is gone: opening then
  // neither reads its directory half written nor puts its journal back, and
  // waits for no one. A journal found is put back only under a lock no
  // other process shares.
  const std::optional<FileLock> lock = FileLock::tryTake(
      img_, Journal::anyFound(img_) ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
  if (!lock) fail(msg::kBusy, {img_.path()});
  const Journal::Opened opened = Journal::recover(img_, tell);
  directoryPutBack_ = opened.putBack;
  const auto readDirectory = [&](std::uint64_t pos, std::uint8_t* dst, std::size_t n) {
    img_.read(pos, dst, n);
    opened.overlay(pos, dst, n);
  };

  std::uint64_t size = img_.size();
  std::uint8_t head[kV2HeaderSize] = {};
  if (size >= kV2HeaderSize) readDirectory(0, head, sizeof head);
  if (size >= kV2HeaderSize && hasV2Signature(head)) {
    // The archive carries its own directory; a ".dir" beside it is not its.
    version_ = Version::V2;
    std::uint32_t count = parseV2Count(head, size, img_.path());
    std::vector<std::uint8_t> slots(std::size_t{count} * kEntrySize);
    readDirectory(kV2HeaderSize, slots.data(), slots.size());
    entries_ = parseEntries(slots, count);
    slotsOnDisk_ = count;
    checkEntriesWithin(entries_, size, img_.path());
  } else {
    version_ = Version::V1;
    entries_ = readV1Directory(size);
    checkEntriesWithin(entries_, size, dirPath_);
  }
  disk_ = entries_;
  recountFreeSpace();
}

FileLock Archive::lockForChange() const {
  std::optional<FileLock> lock = FileLock::tryTake(img_, FileLock::Kind::Exclusive);
  if (!lock) fail(msg::kBusy, {img_.path()});
  return std::move(*lock);
}

// The ".dir" is refused by its size before it is read: a huge (or sparse)
// file would otherwise take minutes and its size in memory twice.
std::vector<Entry> Archive::readV1Directory(std::uint64_t dataBytes) const {
  const std::uint64_t room = entriesRoomFor(dataBytes);
  struct stat st {};
  if (::stat(dirPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) / kEntrySize > room)
    fail(msg::kDirTooLarge, {dirPath_, std::to_string(static_cast<std::uint64_t>(st.st_size) / kEntrySize),
                             std::to_string(room)});
  return parseV1Directory(stream::readFile(dirPath_, room * kEntrySize + kEntrySize - 1), dirPath_);
}

std::size_t Archive::checkedIndex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
    texts::raise(texts::ListIndexError, {std::to_string(index)});
  return static_cast<std::size_t>(index);
}

std::uint64_t Archive::directorySectors(std::size_t slots) const {
  if (version_ == Version::V1) return 0;
  return sectorsCovering(kV2HeaderSize + std::uint64_t{slots} * kEntrySize);
}

// Called whenever sectors may have stopped being in use: after a directory
// write, which is a whole pass over the entries anyway.
void Archive::recountFreeSpace() {
  std::vector<Range> used;
  // Mostly the lists are the same, or the pending one only adds to the other.
  const bool covered = disk_.size() <= entries_.size() && std::equal(disk_.begin(), disk_.end(), entries_.begin());
  used.reserve(entries_.size() + (covered ? 0 : disk_.size()) + pinned_.size());
  for (const Entry& e : entries_) used.push_back({e.offset, e.size});
  if (!covered)
    for (const Entry& e : disk_) used.push_back({e.offset, e.size});
  used.insert(used.end(), pinned_.begin(), pinned_.end());
  free_.reset(std::move(used));
}

// Free sectors at or above lowerBound that hold `sectors`; past the last
// sector in use everything is free (what lies there in the file is left over
// from changes that never reached a directory).
std::uint32_t Archive::allocate(std::uint64_t sectors, std::uint64_t lowerBound) {
  std::optional<std::uint64_t> at = free_.take(sectors, lowerBound, kMaxSector);
  if (!at) fail(msg::kArchiveFull, {img_.path(), std::to_string(sectors * kSectorSize)});
  return static_cast<std::uint32_t>(*at);
}

// The source is copied in pieces, never read into memory whole.
std::pair<std::uint32_t, std::uint32_t> Archive::store(const std::string& source, std::size_t slotsAfter) {
  DataFile file;
  file.open(source, DataFile::Access::ReadOnly);
  const std::uint64_t bytes = file.size();
  const std::uint64_t sectors = sectorsCovering(bytes);
  if (sectors > kMaxSector) fail(msg::kFileTooLarge, {source});
  std::size_t slots = std::max(slotsAfter, slotsOnDisk_);
  const std::uint64_t sizeBefore = img_.size();
  std::uint32_t at = allocate(sectors, directorySectors(slots));
  try {
    const std::uint64_t pos = std::uint64_t{at} * kSectorSize;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kCopyChunk)));
    for (std::uint64_t done = 0; done < bytes;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), bytes - done));
      file.read(done, buf.data(), n);
      img_.write(pos + done, buf.data(), n);
      done += n;
    }
    img_.writeZeros(pos + bytes, static_cast<std::size_t>(sectors * kSectorSize - bytes));
    unflushed_ = true;
    step("data written");
  } catch (...) {
    cutBackAfterFailure(sizeBefore);
    throw;
  }
  return {at, static_cast<std::uint32_t>(sectors)};
}

// What a failed change wrote past the old end of the data file goes (no
// directory points there), and the sectors it took are free again. While a
// failed directory write keeps its journal, the disk may point anywhere the
// journal's write did, and the journal needs the file as long as it was when
// it was saved: nothing is cut then.
void Archive::cutBackAfterFailure(std::uint64_t size) noexcept {
  try {
    if (diskKnown_) img_.truncate(size);
  } catch (...) {
  }
  try {
    recountFreeSpace();
  } catch (...) {
  }
}

void Archive::readSectors(std::uint64_t sector, std::uint8_t* dst, std::size_t bytes) const {
  std::uint64_t start = sector * kSectorSize;
  std::uint64_t size = img_.size();
  if (start + bytes > sectorsCovering(size) * kSectorSize) texts::raise(texts::StreamReadError);
  std::size_t avail = start >= size ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(bytes, size - start));
  img_.read(start, dst, avail);
  std::fill(dst + avail, dst + bytes, std::uint8_t{0});
}

std::vector<std::uint8_t> Archive::read(int index) const {
  const Entry& e = entries_[checkedIndex(index)];
  std::vector<std::uint8_t> out(static_cast<std::size_t>(e.size * kSectorSize));
  readSectors(e.offset, out.data(), out.size());
  return out;
}

void Archive::exportTo(int index, const std::string& path) const {
  checkedIndex(index);
  // Replacing a file of the open archive with one of its entries would lose
  // the archive.
  if (img_.isSameFile(path) || (version_ == Version::V1 && sameFile(dirPath_, path)))
    fail(msg::kOwnFile, {path});
  stream::writeFileAtomic(path, read(index), stream::ProtectedTarget::Refuse);
}

void Archive::copySectors(std::uint64_t from, std::uint64_t to, std::uint64_t sectors) {
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::uint64_t>(sectors * kSectorSize, kCopyChunk)));
  std::uint64_t done = 0, total = sectors * kSectorSize;
  while (done < total) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), total - done));
    readSectors(from, buf.data(), n);  // chunks are whole sectors
    img_.write(to * kSectorSize, buf.data(), n);
    from += n / kSectorSize;
    to += n / kSectorSize;
    done += n;
  }
  unflushed_ = true;
  step("data written");
}

void Archive::flushData() {
  if (!unflushed_) return;
  img_.flush();
  unflushed_ = false;
  step("data flushed");
}

void Archive::rename(int index, const EntryName& name) {
  std::size_t i = checkedIndex(index);
  if (entries_[i].name == name) return;
  const EntryName old = entries_[i].name;
  entries_[i].name = name;
  // Renames come one at a time and nothing else writes them.
  try {
    writeDirectory();
  } catch (...) {
    if (!onDisk(entries_)) entries_[i].name = old;
    throw;
  }
}

void Archive::replace(int index, const std::string& source) {
  std::size_t i = checkedIndex(index);
  // The old sectors stay untouched until the directory no longer points at
  // them, so a crash leaves the entry as it was or as it becomes.
  const std::uint64_t sizeBefore = img_.size();
  auto [at, sectors] = store(source, entries_.size());
  const Entry old = entries_[i];
  entries_[i].offset = at;
  entries_[i].size = sectors;
  try {
    writeDirectory();
  } catch (...) {
    // Unless the directory took it after all, the entry keeps its old data
    // and the new data goes.
    if (!onDisk(entries_)) {
      entries_[i] = old;
      cutBackAfterFailure(sizeBefore);
    }
    throw;
  }
}

void Archive::add(const std::string& source) {
  if (entries_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    fail(msg::kArchiveFull, {img_.path(), "0"});
  auto [at, sectors] = store(source, entries_.size() + 1);
  entries_.push_back({at, sectors, nameForFile(source)});
}

void Archive::remove(int index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(checkedIndex(index)));
}

void Archive::writeDirectory() {
  flushData();
  if (version_ == Version::V1) {
    commitV1();
    return;
  }
  // The entries change (data in the way of a growing directory moves) only
  // once the directory that lists them is on disk.
  std::vector<Entry> list = entries_;
  const std::uint64_t sizeBefore = img_.size();
  const std::optional<std::vector<Entry>> diskBefore = makeRoomForV2Directory(list);
  try {
    commitV2(list);
  } catch (...) {
    // Only a step after the directory's flush failed: the change is made.
    if (onDisk(list))
      entries_ = std::move(list);
    else if (diskBefore)
      undoGrowth(*diskBefore, sizeBefore);
    else
      cutBackAfterFailure(sizeBefore);
    throw;
  }
  entries_ = std::move(list);
}

void Archive::commitV1() {
  stream::writeFileAtomic(dirPath_, encodeEntries(entries_));
  disk_ = entries_;
  recountFreeSpace();
  step("directory written");
}

// The bytes of the new directory that differ from the one on disk: from the
// first changed entry to the last, or from the count on when it changes.
// After a failed write the disk may hold either: then all of them.
std::pair<std::size_t, std::size_t> Archive::changedV2Bytes(const std::vector<Entry>& list,
                                                           std::size_t slots) const {
  const std::size_t all = kV2HeaderSize + slots * kEntrySize;
  if (!diskKnown_ || list.size() != disk_.size()) return {0, all};
  auto first = std::mismatch(list.begin(), list.end(), disk_.begin()).first;
  if (first == list.end()) return {0, 0};
  auto last = std::mismatch(list.rbegin(), list.rend(), disk_.rbegin()).first.base();
  auto slotByte = [&](auto it) { return kV2HeaderSize + static_cast<std::size_t>(it - list.begin()) * kEntrySize; };
  return {slotByte(first), slotByte(last)};
}

void Archive::commitV2(const std::vector<Entry>& list) {
  // Slots past the new count that may hold entries on disk are cleared in the
  // same write, so that no removed entry lingers there.
  std::size_t slots = std::max(slotsOnDisk_, list.size());
  std::vector<std::uint8_t> directory = encodeV2Directory(list, slots);
  auto [from, to] = changedV2Bytes(list, slots);
  const std::size_t slotsBefore = slotsOnDisk_;
  const bool knownBefore = diskKnown_;
  try {
    // What is the same on disk already is left out of the write. A kill
    // stops a large write between blocks, so the bytes it overwrites are
    // kept in the journal first, which opening puts back; both directories
    // point at flushed data.
    if (from < to) {
      journal_.save(img_, from, {directory.data() + from, to - from});
      slotsOnDisk_ = slots;
      diskKnown_ = false;
      img_.write(from, directory.data() + from, to - from);
      step("directory written");
      img_.flush();
      step("directory flushed");
    }
  } catch (...) {
    // A failed write is undone from the journal at once where the disk
    // allows; else the journal stays, and what either directory may point
    // at stays in use.
    if (journal_.putBack(img_)) {
      slotsOnDisk_ = slotsBefore;
      diskKnown_ = knownBefore;
    } else {
      for (const Entry& e : list)
        if (e.size != 0) pinned_.push_back({e.offset, e.size});
    }
    throw;
  }
  disk_ = list;
  diskKnown_ = true;
  pinned_.clear();
  slotsOnDisk_ = list.size();
  recountFreeSpace();
  // The new directory is durable: the change is made, and its journal goes.
  journal_.remove();
}

// Copies the data that lies where the directory of `list` will reach to free
// sectors past it, and points `list` at the copies. When the directory on
// disk points there too, a directory pointing at the copies is made durable
// first; the one it replaced is returned, for undoGrowth. A failure leaves
// everything as it was.
std::optional<std::vector<Entry>> Archive::makeRoomForV2Directory(std::vector<Entry>& list) {
  const std::uint64_t needed = directorySectors(std::max(list.size(), slotsOnDisk_));
  auto blocks = [&](std::uint64_t offset, std::uint64_t size) { return size != 0 && offset < needed; };

  bool diskBlocked = std::any_of(pinned_.begin(), pinned_.end(),
                                 [&](const Range& r) { return blocks(r.offset, r.size); });
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> moved;
  auto moveAll = [&](std::vector<Entry>& entries) {
    for (Entry& e : entries)
      if (blocks(e.offset, e.size))
        if (auto it = moved.find({e.offset, e.size}); it != moved.end()) e.offset = it->second;
  };
  const std::uint64_t sizeBefore = img_.size();
  try {
    for (const auto* entries : {&disk_, &list}) {
      for (const Entry& e : *entries) {
        if (!blocks(e.offset, e.size)) continue;
        if (entries == &disk_) diskBlocked = true;
        auto key = std::make_pair(e.offset, e.size);
        if (moved.count(key)) continue;
        std::uint32_t at = allocate(e.size, needed);
        copySectors(e.offset, at, e.size);
        moved[key] = at;
      }
    }
    if (moved.empty() && !diskBlocked) return std::nullopt;
    flushData();
  } catch (...) {
    // No directory points at the copies yet.
    cutBackAfterFailure(sizeBefore);
    throw;
  }
  std::optional<std::vector<Entry>> diskBefore;
  // The directory on disk stops pointing into the room before the new
  // directory is written over it.
  if (diskBlocked) {
    std::vector<Entry> movedDisk = disk_;
    moveAll(movedDisk);
    diskBefore = disk_;
    try {
      commitV2(movedDisk);
    } catch (...) {
      if (onDisk(movedDisk))
        undoGrowth(*diskBefore, sizeBefore);
      else
        cutBackAfterFailure(sizeBefore);
      throw;
    }
  }
  moveAll(list);
  return diskBefore;
}

// After the directory that needed the room failed to be written, the
// directory that was moved for it is put back and the copies go, so that the
// archive is as it was. Where that fails too, the moved directory stays: it
// lists the same entries, at the copies.
void Archive::undoGrowth(const std::vector<Entry>& diskBefore, std::uint64_t sizeBefore) noexcept {
  if (!diskKnown_) return;
  try {
    commitV2(diskBefore);
  } catch (...) {
    return;
  }
  cutBackAfterFailure(sizeBefore);
}

}  // namespace arkwell
