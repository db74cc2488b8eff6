#pragma once
// The sinks the texture-native and dictionary writers hand their bytes to:
// one that appends them to a memory stream (a record written on its own, a
// dictionary wanted as bytes), and one that gathers the small pieces of a
// native (header, size words) in a buffer it reuses while pixel data and mip
// levels go on where they lie, so a streamed save copies no texture's data
// on its way to the file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/stream/byte_sink.h"
#include "platform/stream/memory_stream.h"

namespace txd {

// Writes at the stream's position, which moves on; counts from where the
// stream stood when the sink was made.
class StreamSink final : public stream::ByteSink {
 public:
  explicit StreamSink(stream::MemoryStream& s) : s_(s), start_(s.position()) {}
  void write(std::span<const std::uint8_t> bytes) override { s_.write(bytes); }
  void overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  std::uint64_t size() const override { return s_.position() - start_; }

 private:
  stream::MemoryStream& s_;
  std::size_t start_;
};

// Passes what it is given on to `next` in order: pieces smaller than
// kDirect are gathered first, larger ones go on as they are. What it holds
// goes on at flush(), which the writer calls when it is done; a sink given
// up after an error drops it.
class GatheringSink final : public stream::ByteSink {
 public:
  static constexpr std::size_t kDirect = 16 * 1024;
  static constexpr std::size_t kGather = 64 * 1024;

  explicit GatheringSink(stream::ByteSink& next) : next_(next) {}
  void write(std::span<const std::uint8_t> bytes) override;
  void overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  std::uint64_t size() const override { return next_.size() + buffer_.size(); }
  void flush();

 private:
  stream::ByteSink& next_;
  std::vector<std::uint8_t> buffer_;
};

// Little-endian numbers into a sink.
void putU16(stream::ByteSink& sink, std::uint16_t v);
void putU32(stream::ByteSink& sink, std::uint32_t v);

}  // namespace txd
