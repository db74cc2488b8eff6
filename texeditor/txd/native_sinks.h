#pragma once
// What the texture-native and dictionary writers hand their bytes to
// besides a save's file: a memory stream (a record written on its own, a
// dictionary wanted as bytes), and numbers in little-endian order.

#include <cstddef>
#include <cstdint>
#include <span>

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

// Little-endian numbers into a sink.
void putU16(stream::ByteSink& sink, std::uint16_t v);
void putU32(stream::ByteSink& sink, std::uint32_t v);

}  // namespace txd
