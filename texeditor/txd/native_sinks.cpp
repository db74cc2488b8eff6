#include "texeditor/txd/native_sinks.h"

namespace txd {

void StreamSink::overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const std::size_t end = s_.position();
  s_.seek(start_ + static_cast<std::size_t>(offset));
  s_.write(bytes);
  s_.seek(end);
}

void putU16(stream::ByteSink& sink, std::uint16_t v) {
  std::uint8_t b[2];
  stream::storeU16(b, v);
  sink.write(b);
}

void putU32(stream::ByteSink& sink, std::uint32_t v) {
  std::uint8_t b[4];
  stream::storeU32(b, v);
  sink.write(b);
}

}  // namespace txd
