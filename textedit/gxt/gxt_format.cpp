// Reading and writing the GXT file layout:
//   header words (2 x u16), "TABL", directory size (12 per table),
//   directory entries (8-byte name, u32 block offset),
//   then one block per table: [8-byte name unless main] "TKEY" u32 size,
//   key records (u32 data offset, u32 hash), "TDAT" u32 size, string data
//   (each value and a zero byte, padded with zeros to a multiple of 4 of the
//   absolute file position).
// All integers are little-endian; offsets are absolute.

#include <cstring>
#include <limits>

#include "platform/locale/ascii_case.h"
#include "platform/stream/file_io.h"
#include "platform/stream/memory_stream.h"
#include "platform/texts/texts.h"
#include "textedit/gxt/gxt_model.h"
#include "textedit/gxt/gxt_names.h"

namespace gxt {
namespace {

// The largest list the model accepts; larger counts are refused as a capacity
// error before anything is allocated.
constexpr std::int64_t kMaxListSize = std::numeric_limits<std::int32_t>::max() / 16;

// Bytes up to the first zero byte, or all of them.
std::string textUpToZero(const std::uint8_t* bytes, std::size_t n) {
  std::size_t len = 0;
  while (len < n && bytes[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(bytes), len);
}

bool isTag(const std::uint8_t* bytes, std::string_view tag) {
  return locales::asciiEqualNoCase(textUpToZero(bytes, 4), tag);
}

void checkCapacity(std::int64_t count) {
  if (count < 0 || count > kMaxListSize) texts::raise(texts::ListCapacityError, {std::to_string(count)});
}

// Reserves room for `count` items of `itemSize` bytes, but never more than
// the remaining stream can hold: a count the file cannot back fails on reading.
template <typename Vec>
void reserveBounded(Vec& v, std::int64_t count, const stream::MemoryStream& s, std::size_t itemSize) {
  std::size_t fits = s.remaining() / itemSize;
  v.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(fits))));
}

void writeName(stream::MemoryStream& s, const std::string& name, std::size_t maxChars) {
  std::uint8_t field[8] = {};
  std::memcpy(field, name.data(), std::min(name.size(), maxChars));
  s.write(field, 8);
}

}  // namespace

void TGXTTable::LoadFromStream(stream::MemoryStream& s) {
  Clear();
  std::uint64_t p = s.position();
  std::uint8_t head[8];
  s.read(head, 8);
  FIsMain = isTag(head, "TKEY");
  if (!FIsMain) {
    s.read(head, 8);  // the block's own name was skipped: the directory's name stands
    p += 8;
  }
  if (!isTag(head, "TKEY")) return;

  const std::uint32_t keySize = stream::loadU32(head + 4);
  const std::int64_t n = keySize / 8;
  checkCapacity(n);
  reserveBounded(FEntries, n, s, 8);

  const std::uint64_t dataStart = p + keySize + 16;
  const auto& bytes = s.data();
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint32_t offset = s.readU32();
    const std::uint32_t hash = s.readU32();
    auto entry = std::make_unique<TGXTEntry>(this, hash);

    const std::uint64_t at = dataStart + offset;
    if (at >= bytes.size()) texts::raise(texts::StreamReadError);
    const void* end = std::memchr(bytes.data() + at, 0, bytes.size() - at);
    if (!end) texts::raise(texts::StreamReadError);  // runs off the end before its terminator
    const auto* first = reinterpret_cast<const char*>(bytes.data() + at);
    entry->SetValue(std::string(first, static_cast<const char*>(end)));
    FEntries.push_back(std::move(entry));
  }
}

void TGXTTable::SaveToStream(stream::MemoryStream& s) {
  if (!FIsMain) writeName(s, FName, 8);
  s.write("TKEY", 4);
  const std::uint32_t n = static_cast<std::uint32_t>(FEntries.size());
  s.writeU32(8 * n);
  SortByHash();
  const std::size_t keys = s.position();
  s.writeZeros(8 * static_cast<std::size_t>(n));
  s.write("TDAT", 4);
  const std::size_t sizeField = s.position();
  s.writeU32(0);

  std::uint32_t total = 0;
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    const TGXTEntry& e = *FEntries[i];
    stream::storeU32(s.data().data() + keys + 8 * i, total);
    stream::storeU32(s.data().data() + keys + 8 * i + 4, e.Hash());
    s.write(e.Value().data(), e.Value().size());
    s.writeU8(0);
    total += static_cast<std::uint32_t>(e.Value().size() + 1);
  }
  while (s.position() % 4 != 0) {
    s.writeU8(0);
    ++total;
  }
  stream::storeU32(s.data().data() + sizeField, total);
}

void TGXTFile::LoadFromStream(stream::MemoryStream& s) {
  FHeaderWords[0] = s.readU16();
  FHeaderWords[1] = s.readU16();
  std::uint8_t tag[4];
  s.read(tag, 4);
  if (!isTag(tag, "TABL")) return;

  const auto t = static_cast<std::int32_t>(s.readU32()) / 12;
  checkCapacity(t);
  if (t <= 0) return;
  reserveBounded(FTables, t, s, 12);

  for (std::int32_t k = 0; k < t; ++k) {
    std::uint8_t name[8];
    s.read(name, 8);
    auto table = std::make_unique<TGXTTable>(this, textUpToZero(name, 8));
    const std::uint32_t offset = s.readU32();
    const std::size_t back = s.position();
    s.seek(offset);
    table->LoadFromStream(s);
    FTables.push_back(std::move(table));
    s.seek(back);
  }
}

void TGXTFile::SaveToStream(stream::MemoryStream& s) {
  s.writeU16(FHeaderWords[0]);
  s.writeU16(FHeaderWords[1]);
  s.write("TABL", 4);
  s.writeU32(static_cast<std::uint32_t>(12 * FTables.size()));
  const std::size_t directory = s.position();
  s.writeZeros(12 * FTables.size());
  for (std::size_t k = 0; k < FTables.size(); ++k) {
    const std::size_t blockOffset = s.size();
    s.seek(directory + 12 * k);
    writeName(s, FTables[k]->Name(), kMaxStoredTableNameLength);  // and a terminator
    s.writeU32(static_cast<std::uint32_t>(blockOffset));
    s.seek(blockOffset);
    FTables[k]->SaveToStream(s);
  }
}

void TGXTFile::LoadFromFile(const std::string& path) {
  stream::MemoryStream s(stream::readFile(path, kMaxFileSize));
  LoadFromStream(s);
}

void TGXTFile::SaveToFile(const std::string& path) {
  stream::MemoryStream s;
  SaveToStream(s);
  stream::writeFileAtomic(path, s.data());
}

}  // namespace gxt
