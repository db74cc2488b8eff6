#pragma once
// The in-memory model of one GXT text-table file: an ordered list of named
// tables, each an ordered list of entries. The file stores an entry's key only
// as the hash of its name, so an entry read from a file is named by the 8 hex
// digits of its hash until a readable name is applied to it. Values are the
// game's 8-bit text, copied as they are.
//
// A file owns its tables and a table its entries; the pointers handed out stay
// valid until the object is deleted (lists of the windows point at them).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stream {
class MemoryStream;
}

namespace gxt {

// The largest GXT file there can be: its offsets are 32-bit words.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

class TGXTTable;
class TGXTFile;

// Text ids of the model's own messages in the program's string table.
enum TextId : int { EntryAlreadyExists = 65288 };  // "Entry with name '%s' already exists."

class TGXTEntry {
 public:
  // With `isHash`, `name` is 1 to 8 hex digits taken as the key itself (the
  // reader's way); otherwise the key is the hash of the normalised name. The
  // entry is not added to `owner`'s list.
  TGXTEntry(TGXTTable* owner, std::string_view name, bool isHash);
  // The reader's shortcut for (owner, 8 hex digits of `hash`, true).
  TGXTEntry(TGXTTable* owner, std::uint32_t hash);
  virtual ~TGXTEntry() = default;

  TGXTTable* Owner() const { return FOwner; }
  const std::string& Value() const { return FValue; }
  void SetValue(std::string value) { FValue = std::move(value); }
  const std::string& Name() const { return FName; }
  // Normalises `name`; when that differs from the current name, takes it and
  // its hash. An equal name changes nothing, not even the key.
  void SetName(std::string_view name);
  std::uint32_t Hash() const { return FHash; }
  std::int32_t GetIndex() const;

 private:
  TGXTTable* FOwner;
  std::string FValue;
  std::string FName;
  std::uint32_t FHash = 0;
};

class TGXTTable {
 public:
  TGXTTable(TGXTFile* owner, std::string_view name);
  virtual ~TGXTTable();
  TGXTTable(const TGXTTable&) = delete;
  TGXTTable& operator=(const TGXTTable&) = delete;

  // Appends a new entry; raises "Entry with name '%s' already exists." (with
  // the name as given) when an entry with the same hash is present.
  TGXTEntry* AddEntry(std::string_view name, std::string_view value);
  void Clear();
  void Delete(std::int32_t index);
  std::int32_t Count() const { return static_cast<std::int32_t>(FEntries.size()); }
  TGXTEntry* Entries(std::int32_t index) const;

  std::int32_t IndexOfHash(std::uint32_t hash) const;
  std::int32_t IndexOfName(std::string_view name) const;
  // First entry whose value matches `text` (substring or whole value, with or
  // without case), or -1. An empty text is never a substring.
  std::int32_t FindValue(std::string_view text, bool matchCase, bool wholeWord) const;

  TGXTFile* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string_view name);
  // True when the table's block in the file has no name header.
  bool IsMain() const { return FIsMain; }
  std::int32_t GetIndex() const;

  // Ascending by hash as unsigned numbers; not stable.
  virtual void SortByHash();
  // One table block at the stream's position (the reader and writer).
  virtual void LoadFromStream(stream::MemoryStream& s);
  virtual void SaveToStream(stream::MemoryStream& s);

 private:
  std::vector<std::unique_ptr<TGXTEntry>> FEntries;
  TGXTFile* FOwner;
  std::string FName;
  bool FIsMain = false;
};

class TGXTFile {
 public:
  TGXTFile() = default;
  virtual ~TGXTFile();
  TGXTFile(const TGXTFile&) = delete;
  TGXTFile& operator=(const TGXTFile&) = delete;

  // Appends a table with the normalised name; names may repeat.
  TGXTTable* AddTable(std::string_view name);
  void Clear();
  void Delete(std::int32_t index);
  std::int32_t Count() const { return static_cast<std::int32_t>(FTables.size()); }
  TGXTTable* Tables(std::int32_t index) const;
  // First table with the normalised name, ASCII letters compared without case.
  std::int32_t IndexOfTable(std::string_view name) const;

  std::uint16_t HeaderWord(int i) const { return FHeaderWords[i]; }

  // The whole file from / to the stream's position. A failed read keeps the
  // tables read completely before the failing one and raises its error.
  virtual void LoadFromStream(stream::MemoryStream& s);
  virtual void SaveToStream(stream::MemoryStream& s);

  // Reads the file at `path` (raises "Cannot open file ..." or the reader's
  // errors; a file larger than kMaxFileSize is refused before it is read),
  // or writes it atomically: a failed save leaves the old file.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

 private:
  std::vector<std::unique_ptr<TGXTTable>> FTables;
  std::uint16_t FHeaderWords[2] = {0, 0};
};

}  // namespace gxt
