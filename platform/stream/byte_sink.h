#pragma once
// Where a writer puts a file's bytes as it makes them, so that a large file
// never has to stand whole in memory before it is saved.

#include <cstdint>
#include <functional>
#include <span>

namespace stream {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends `bytes`. Raises the save's own error ("Cannot write file "%s".
  // %s") when they cannot be written.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  // Replaces bytes written earlier, [offset, offset + bytes.size()), which
  // must all have been written already: a size field known only at the end.
  virtual void overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // How many bytes were written so far.
  virtual std::uint64_t size() const = 0;
};

// Makes a file's bytes into a sink, in order. An exception it raises abandons
// the save: the target stays as it was.
using ByteProducer = std::function<void(ByteSink&)>;

}  // namespace stream
