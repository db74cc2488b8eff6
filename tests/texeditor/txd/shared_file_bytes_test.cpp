// A dictionary's records keep what the file stored by pointing into one
// buffer of the file's bytes, not a copy each: the open takes the buffer
// over, compressed data is read where the file holds it, copies share it,
// and records that outlive the dictionary or its stream still hold it.

#include <gtest/gtest.h>

#include "tests/texeditor/txd/real_dictionary_files.h"
#include "tests/texeditor/txd/texture_fixtures.h"
#include "texeditor/txd/texture_list.h"
#include "texeditor/txd/txd_file.h"

namespace {

using namespace txdtest;
using Bytes = std::vector<std::uint8_t>;

std::vector<RealDictionary> realDictionaries() { return {consoleViceCity(), sanAndreasFormats(), xboxHud()}; }

// Where each native chunk begins in the file.
std::vector<std::size_t> chunkOffsets(const Bytes& file) {
  std::vector<std::size_t> at;
  std::size_t next = 28;
  for (const Bytes& chunk : nativeChunks(file)) {
    at.push_back(next);
    next += chunk.size();
  }
  return at;
}

TEST(SharedFileBytes, TheRecordsPointIntoTheFileTheOpenTookOver) {
  for (const RealDictionary& d : realDictionaries()) {
    SCOPED_TRACE(d.what);
    const Bytes file = d.file();
    stream::MemoryStream s(file);
    const std::uint8_t* buffer = s.data().data();
    const txd::TxdTextures read = txd::readtxdtextures(std::move(s), txd::readtxdframe(file));
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(s.size(), 0u) << "the bytes went to the records, not into a copy";
    const std::vector<std::size_t> at = chunkOffsets(file);
    ASSERT_EQ(at.size(), read.textures.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
      const txd::StoredNative& stored = read.textures[i]->stored;
      SCOPED_TRACE(read.textures[i]->texturename);
      EXPECT_EQ(stored.bytes.data(), buffer + at[i]);
      EXPECT_TRUE(
          std::equal(stored.bytes.begin(), stored.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at[i])));
      // Compressed data is not held a second time beside the file's.
      if (read.textures[i]->dxt != 0) {
        EXPECT_EQ(read.textures[i]->dxtdata.bytes().data(), stored.at(stored.data));
      }
    }
  }
}

TEST(SharedFileBytes, RecordsThatOutliveTheirDictionaryStillSaveAsTheFileHadThem) {
  for (const RealDictionary& d : realDictionaries()) {
    SCOPED_TRACE(d.what);
    const Bytes file = d.file();
    txd::TextureList moved, copies;
    txd::TxdEnvelope envelope;
    const std::uint32_t opened = txd::rwversion;
    txd::rwversion = d.version;
    {
      stream::MemoryStream s(file);
      txd::TxdTextures read = txd::readtxdtextures(std::move(s), txd::readtxdframe(file));
      ASSERT_TRUE(read.complete);
      envelope = read.envelope;
      for (auto& t : read.textures) {
        copies.push_back(txd::copytexture(*t));
        EXPECT_EQ(copies.back()->stored.bytes.data(), t->stored.bytes.data()) << "a copy shares the file's bytes";
        moved.push_back(std::move(t));
      }
    }
    txd::rwversion = opened;
    // The dictionary and its stream are gone; the records hold the bytes.
    EXPECT_EQ(txd::writetxd(moved, d.version, {}, envelope), file);
    moved.clear();
    EXPECT_EQ(txd::writetxd(copies, d.version, {}, envelope), file);
  }
}

TEST(SharedFileBytes, AStreamTheCallerKeepsIsLeftAsItWas) {
  const Bytes file = sanAndreasFormats().file();
  stream::MemoryStream s(file);
  const txd::TxdTextures read = txd::readtxdtextures(s, txd::readtxdframe(file));
  ASSERT_TRUE(read.complete);
  EXPECT_EQ(s.data(), file);
  // The records do not point into the caller's stream.
  std::fill(s.data().begin(), s.data().end(), 0);
  EXPECT_EQ(txd::writetxd(read.textures, sanAndreasFormats().version, {}, read.envelope), file);
}

TEST(SharedFileBytes, ChangedCompressedDataLeavesTheFilesBytesAsTheyWere) {
  const RealDictionary sa = sanAndreasFormats();
  const Bytes file = sa.file();
  const std::vector<Bytes> before = nativeChunks(file);
  stream::MemoryStream s(file);
  txd::TxdTextures read = txd::readtxdtextures(std::move(s), txd::readtxdframe(file));
  ASSERT_TRUE(read.complete);
  txd::Ttxdimagepack& road = *read.textures[0];
  ASSERT_EQ(road.dxt, 1);
  road.dxtdata.seek(0);
  road.dxtdata.write(std::vector<std::uint8_t>{0xE0, 0x07, 0x1F, 0x00});  // the first block turns green
  EXPECT_FALSE(txd::unchangedsinceread(road));
  const std::vector<Bytes> after = nativeChunks(txd::writetxd(read.textures, sa.version, {}, read.envelope));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(u32(after[0], 112 + 4), 0x001F07E0u) << "the new data is written";
  for (std::size_t i = 1; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  // What the file stored for the road is still there for the others that share it.
  EXPECT_TRUE(std::equal(road.stored.bytes.begin(), road.stored.bytes.end(), before[0].begin()));
}

}  // namespace
