// The journal's bytes against the archive's, on byte buffers: the archive
// fits its journal as a write of it can be left (not begun, done, stopped
// by a kill at any byte, or whole blocks of it reaching the disk in any
// order at a power loss), and as nothing else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arkwell/journal_format.h"
#include "tests/texeditor/archive/img_builder.h"

namespace {

namespace jf = arkwell::journal_format;
using Bytes = std::vector<std::uint8_t>;

// Whether `disk` fits the journal `journal`, read block by block as its
// header says.
bool fits(const Bytes& journal, const Bytes& disk) {
  const std::optional<jf::Header> h = jf::decodeHeader(journal);
  if (!h || journal.size() != h->journalSize()) return false;
  jf::Fit fit;
  std::size_t at = jf::kHeaderSize;
  for (std::uint64_t i = 0; i < h->blocks(); ++i) {
    const jf::Block b = jf::block(*h, i);
    const std::span<const std::uint8_t> fresh(journal.data() + at, b.size());
    const std::span<const std::uint8_t> kept(journal.data() + at + b.size(), jf::keptIn(*h, b));
    at += fresh.size() + kept.size();
    const std::size_t present = disk.size() > b.begin ? std::min<std::size_t>(b.end, disk.size()) - b.begin : 0;
    fit.add(jf::classify({disk.data() + b.begin, present}, kept, fresh));
  }
  return fit.fits();
}

TEST(JournalFormat, TheArchiveFitsItsJournalOnlyAsItsWriteCanLeaveIt) {
  // 1,600 bytes written at 300 of a file of 1,200: blocks [300, 512),
  // [512, 1024), [1024, 1536) across the old end, [1536, 1900).
  const Bytes old = imgtest::pattern(1200, 1), fresh = imgtest::pattern(1600, 2);
  const jf::Header h{7, 8, 1200, 1900, 300, 1600};
  const Bytes journal = jf::encode(h, {old.data() + 300, 900}, fresh);
  ASSERT_EQ(journal.size(), h.journalSize());
  // The file after the write stopped at `at` (archive position).
  const auto stoppedAt = [&](std::size_t at) {
    Bytes disk(old.begin(), old.begin() + 300);
    disk.insert(disk.end(), fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(at - 300));
    if (at < 1200) disk.insert(disk.end(), old.begin() + static_cast<std::ptrdiff_t>(at), old.end());
    return disk;
  };
  // Only the whole blocks of [from, to) reached the disk.
  const auto blocksWritten = [&](std::size_t from, std::size_t to) {
    Bytes disk = old;
    disk.resize(std::max<std::size_t>(old.size(), to));
    std::copy(fresh.begin() + static_cast<std::ptrdiff_t>(from - 300), fresh.begin() + static_cast<std::ptrdiff_t>(to - 300),
              disk.begin() + static_cast<std::ptrdiff_t>(from));
    return disk;
  };
  const auto with = [](Bytes disk, std::size_t at, std::uint8_t byte) {
    disk[at] = byte;
    return disk;
  };
  struct Case {
    const char* what;
    Bytes disk;
    bool fits;
  };
  const Case cases[] = {
      {"not begun", old, true},
      {"done", stoppedAt(1900), true},
      {"stopped inside the first block", stoppedAt(301), true},
      {"stopped inside a block", stoppedAt(700), true},
      {"stopped past the old end", stoppedAt(1300), true},
      {"the middle block alone on disk", blocksWritten(512, 1024), true},
      {"the first and the third blocks on disk", [&] {
         Bytes d = blocksWritten(1024, 1536);
         std::copy(fresh.begin(), fresh.begin() + 212, d.begin() + 300);
         return d;
       }(), true},
      {"another byte outside the write", with(old, 10, 0xEE), true},
      {"another byte in a block not yet written", with(stoppedAt(700), 1100, 0xEE), false},
      {"another byte before the point the write stopped", with(stoppedAt(700), 400, 0xEE), false},
      {"a block written after the one the write stopped in", [&] {
         Bytes d = stoppedAt(700);
         std::copy(fresh.begin() + 724, fresh.begin() + 900, d.begin() + 1024);
         return d;
       }(), false},
      {"two blocks stopped inside", [&] {
         Bytes d = stoppedAt(700);
         std::copy(fresh.begin() + 724, fresh.begin() + 800, d.begin() + 1024);
         return d;
       }(), false},
      {"shorter than before", Bytes(old.begin(), old.begin() + 1000), false},
  };
  for (const Case& c : cases) EXPECT_EQ(fits(journal, c.disk), c.fits) << c.what;

  // A header torn or altered is no header of ours.
  EXPECT_TRUE(jf::decodeHeader(journal).has_value());
  for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{60}})
    EXPECT_FALSE(jf::decodeHeader(with(journal, at, journal[at] ^ 1)).has_value()) << at;
  EXPECT_TRUE(jf::couldBeTornStart({journal.data(), 5}));
  EXPECT_TRUE(jf::couldBeTornStart({}));
  EXPECT_FALSE(jf::couldBeTornStart(Bytes{'A', 'R', 'K', 'X'}));
}

}  // namespace
