#pragma once
// The names object of an open file: the whole names file (an INI file beside
// the GXT file that maps each table's entry hashes to readable names) held in
// memory. Changes live only here until UpdateFile rewrites the whole file.
//
// Text is the game's 8-bit code page, kept byte for byte. Sections and keys
// keep the order in which the object first held them (the file's own first,
// later ones appended); section names and keys are compared without regard
// to case, and a key keeps the spelling it was read or last written with.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

class TNamesIni {
 public:
  // Bound to `fileName` for its whole life; reads the file when it exists
  // (raises "Cannot open file ..." when it exists but cannot be read).
  explicit TNamesIni(std::string fileName);
  virtual ~TNamesIni() = default;
  TNamesIni(const TNamesIni&) = delete;
  TNamesIni& operator=(const TNamesIni&) = delete;

  const std::string& FileName() const { return FFileName; }

  // Replaces the whole content with the INI text `text`; a leading UTF-8
  // byte-order mark is skipped (and written again by UpdateFile).
  // Returns false when lines outside any section were dropped (text that is
  // not the names format).
  bool SetText(std::string_view text);
  // The whole content as written: "[section]", "key=value" lines and one
  // empty line after each section, every line ended by CR LF.
  std::string GetText() const;
  // Writes GetText() to the file atomically, but only when it differs from
  // what the file holds (as read or last written), and never over a file
  // that is not ours (Unreadable) or did not read whole (FirstBadKey). A
  // file the user write-protected is refused with "Cannot create file" and
  // stays as it is. Returns false, writing nothing and leaving the file
  // alone from then on, when the file no longer holds what was read or last
  // written (another program changed it, or a file was saved over it).
  bool UpdateFile();
  // The file existed but is not ours: its text is not the names format
  // (lines outside any section), or LeaveFileAlone said so. It is left as it
  // is.
  bool Unreadable() const { return FUnreadable; }
  // Marks the file as another program's, never to be rewritten.
  void LeaveFileAlone() { FUnreadable = true; }

  // A key that is not an entry hash (KeyHash), and its line in the text (1
  // for the first). A file holding one did not read whole: such keys are
  // skipped when names are applied, and the file is never rewritten.
  struct TBadKey {
    int line = 0;
    std::string key;
  };
  // The first such key of the text, in line order; none when every key is a
  // hash.
  const std::optional<TBadKey>& FirstBadKey() const { return FFirstBadKey; }

  std::vector<std::string> ReadSections() const;
  // The key names of a section as stored (empty when it is missing).
  std::vector<std::string> ReadSection(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  // Sets the key, adding the section at the end and the key at its end when
  // missing; a present key keeps its place and takes the new spelling.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key when both exist; the section stays, even when empty.
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

 private:
  struct TKey {
    std::string key;
    std::string value;
  };
  struct TSection {
    std::string name;
    std::list<TKey> keys;
    // Folded key -> its place in `keys`.
    std::unordered_map<std::string, std::list<TKey>::iterator> index;
  };

  TSection* FindSection(std::string_view section);
  const TSection* FindSection(std::string_view section) const;
  TSection& AddSection(std::string_view section);
  // The file still holds the bytes read or last written, or is gone.
  bool StillTheFileRead() const;

  std::string FFileName;
  // GetText() of what the file holds, or none when there is no file yet.
  std::optional<std::string> FOnDisk;
  // The file's bytes as read or last written, to know it is still the same
  // file before it is replaced; none when there was no file.
  std::optional<std::string> FDiskBytes;
  bool FUnreadable = false;
  std::optional<TBadKey> FFirstBadKey;
  // The file began with a UTF-8 byte-order mark, which a rewrite keeps.
  bool FByteOrderMark = false;
  std::list<TSection> FSections;
  std::unordered_map<std::string, std::list<TSection>::iterator> FSectionIndex;
};

// The names file of a GXT file: its path with the extension (the part from the
// last dot of the file name) replaced by ".ini", or ".ini" appended when the
// file name has no dot.
std::string NamesFileFor(std::string_view gxtPath);
// The names file a GXT file has: NamesFileFor, or none when that is the GXT
// file itself (a GXT file saved as "x.ini"), which then has no names file.
std::optional<std::string> OwnNamesFile(std::string_view gxtPath);

// An INI key read as a hash: 1 or more hexadecimal digits (leading zeros
// allowed) whose value fits in 32 bits; none for any other key.
std::optional<std::uint32_t> KeyHash(std::string_view key);
// The same, raising "'%s' is not a valid integer value" with the key behind
// a dollar sign for a key that is not a hash.
std::uint32_t KeyToHash(std::string_view key);

}  // namespace quillet
