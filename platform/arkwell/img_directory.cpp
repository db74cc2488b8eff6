/*
 * Turns IMG directory bytes into Entry lists and back, and checks entry counts and extents against
 * the data file's size so that nothing oversized is read or kept. Every 32-byte record holds the
 * offset at byte 0, the size at byte 4 and the raw 24-byte name at byte 8; decodeEntry and
 * storeEntries are the only places that lay it out. nameForFile makes the 24-byte name for a host
 * file.
 */
#include "platform/arkwell/img_directory.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/arkwell/messages.h"
#include "platform/codepage/codepage.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"

namespace arkwell {
namespace {

constexpr char kReplacement = '_';
// Floor for entriesRoomFor, so a small or empty archive can still list entries that hold no data.
constexpr std::uint64_t kEntriesWithoutData = 65536;

[[noreturn]] void fail(const char* pattern, std::initializer_list<std::string> args) {
  throw texts::Error(texts::format(pattern, args));
}

Entry decodeEntry(const std::uint8_t* p) {
  Entry e;
  e.offset = stream::loadU32(p);
  e.size = stream::loadU32(p + 4);
  // Copied raw, so the name need not end in a NUL; nameText stops at the first NUL or after 24
  // bytes.
  std::memcpy(e.name.data(), p + 8, kNameSize);
  return e;
}

// `p` must have room for entries.size() * kEntrySize bytes; both callers size their buffers for
// that.
void storeEntries(std::span<const Entry> entries, std::uint8_t* p) {
  for (const Entry& e : entries) {
    stream::storeU32(p, e.offset);
    stream::storeU32(p + 4, e.size);
    std::memcpy(p + 8, e.name.data(), kNameSize);
    p += kEntrySize;
  }
}

}  // namespace

std::vector<Entry> parseV1Directory(std::span<const std::uint8_t> dir, const std::string& path) {
  // A 100-byte file, for example, is refused rather than read as three entries.
  if (dir.size() % kEntrySize != 0) fail(msg::kNotDirectory, {path});
  std::size_t count = dir.size() / kEntrySize;
  // The program numbers entries with a signed 32-bit count.
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    fail(msg::kTooManyEntries, {path, std::to_string(count)});
  return parseEntries(dir, count);
}

bool hasV2Signature(std::span<const std::uint8_t> head) {
  return head.size() >= 4 && std::memcmp(head.data(), "VER2", 4) == 0;
}

std::uint64_t entriesRoomFor(std::uint64_t dataBytes) {
  // 1 GiB of data is 524,288 sectors, so the room is 524,288; 10 MiB is 5,120 sectors, raised to
  // 65,536.
  return std::min<std::uint64_t>(std::numeric_limits<std::int32_t>::max(),
                                 std::max(sectorsCovering(dataBytes), kEntriesWithoutData));
}

std::uint32_t parseV2Count(std::span<const std::uint8_t> header, std::uint64_t fileSize,
                           const std::string& path) {
  if (header.size() < kV2HeaderSize || !hasV2Signature(header)) texts::raise(texts::StreamReadError);
  std::uint32_t count = stream::loadU32(header.data() + 4);
  // Refused before anything is read: a huge (or sparse) file could claim
  // more entries than memory holds.
  std::uint64_t slots = fileSize >= kV2HeaderSize ? (fileSize - kV2HeaderSize) / kEntrySize : 0;
  if (count > std::min(slots, entriesRoomFor(fileSize))) fail(msg::kTooManyEntries, {path, std::to_string(count)});
  return count;
}

std::vector<Entry> parseEntries(std::span<const std::uint8_t> bytes, std::size_t count) {
  if (count > bytes.size() / kEntrySize) texts::raise(texts::StreamReadError);
  std::vector<Entry> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(decodeEntry(bytes.data() + i * kEntrySize));
  return out;
}

std::vector<std::uint8_t> encodeEntries(std::span<const Entry> entries) {
  std::vector<std::uint8_t> out(entries.size() * kEntrySize);
  storeEntries(entries, out.data());
  return out;
}

std::vector<std::uint8_t> encodeV2Directory(std::span<const Entry> entries, std::size_t slots) {
  // Slots beyond the entries stay zero, which clears records a shorter list no longer uses.
  std::vector<std::uint8_t> out(kV2HeaderSize + std::max(slots, entries.size()) * kEntrySize, 0);
  std::memcpy(out.data(), "VER2", 4);
  stream::storeU32(out.data() + 4, static_cast<std::uint32_t>(entries.size()));
  storeEntries(entries, out.data() + kV2HeaderSize);
  return out;
}

void checkEntriesWithin(std::span<const Entry> entries, std::uint64_t dataBytes,
                        const std::string& path) {
  std::uint64_t sectors = sectorsCovering(dataBytes);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Zero-size entries pass whatever their offset; 5,000 data bytes give 3 sectors, so an entry
    // at sector 2 of size 1 ends at 3 and passes.
    if (entries[i].size != 0 && entries[i].end() > sectors)
      fail(msg::kPastEnd, {std::to_string(i), nameText(entries[i].name), path});
  }
}

std::string nameText(const EntryName& name) {
  auto nul = std::find(name.begin(), name.end(), '\0');
  return std::string(name.begin(), nul);
}

EntryName nameForFile(std::string_view path, bool* replaced) {
  // One byte is always left for the NUL.
  constexpr std::size_t kMax = kNameSize - 1;
  std::size_t slash = path.find_last_of('/');
  std::string_view utf8 = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // File names are UTF-8, entry names the games' code page: one byte a
  // character, so the cuts below never split one.
  const std::string file =
      codepage::replaceControls(codepage::fromUtf8(utf8, kReplacement, replaced), kReplacement, replaced);
  std::string name = file;
  if (name.size() > kMax) {
    std::size_t dot = file.find_last_of('.');
    // Keep the extension that tells the entry's kind, when there is room for it.
    if (dot != std::string::npos && dot > 0 && file.size() - dot < kMax)
      name = file.substr(0, kMax - (file.size() - dot)) + file.substr(dot);
    else
      name.resize(kMax);
  }
  // Zero-filled, so every byte after the name is NUL.
  EntryName out{};
  std::memcpy(out.data(), name.data(), name.size());
  return out;
}

}  // namespace arkwell
