#include "platform/registry/hive_storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/stream/file_descriptor.h"
#include "platform/stream/file_io.h"
#include "platform/texts/texts.h"
#include "platform/xdg/base_dirs.h"

namespace registry {
namespace {

namespace fs = std::filesystem;

// Holds an exclusive lock on the hive's lock file for its lifetime.
class HiveLock {
 public:
  explicit HiveLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_) {
      while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }

 private:
  stream::FileDescriptor fd_;  // closing it releases the lock
};

struct Loaded {
  std::vector<std::uint8_t> bytes;
  ParseResult parsed;
};

Loaded loadRaw(Root root) {
  Loaded l;
  std::error_code ec;
  std::string file = hiveFile(root);
  if (fs::exists(file, ec)) {
    try {
      l.bytes = stream::readFile(file);
    } catch (const texts::Error& e) {
      std::fprintf(stderr, "registry: %s\n", e.what());
    }
  }
  l.parsed = parseHive(std::string_view(reinterpret_cast<const char*>(l.bytes.data()), l.bytes.size()),
                       rootName(root));
  return l;
}

}  // namespace

std::string_view rootName(Root root) {
  return root == Root::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_CLASSES_ROOT";
}

std::string storageFolder() {
  if (const char* d = std::getenv("GTA_REGISTRY_DIR"); d && *d) return d;
  return xdg::configHome() + "/Corvane Software/registry";
}

std::string hiveFile(Root root) { return storageFolder() + "/" + std::string(rootName(root)) + ".reg"; }

Hive loadHive(Root root) { return loadRaw(root).parsed.hive; }

bool updateHive(Root root, const std::function<bool(Hive&)>& change) {
  std::string folder = storageFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  HiveLock lock(folder + "/." + std::string(rootName(root)) + ".lock");
  Loaded l = loadRaw(root);
  if (!change(l.parsed.hive)) return true;
  std::string file = hiveFile(root);
  std::string text = formatHive(l.parsed.hive, rootName(root));
  try {
    if (l.parsed.skippedLines > 0 && !l.bytes.empty()) {
      stream::writeFileAtomic(file + ".bad", l.bytes);
      std::fprintf(stderr, "registry: %s had %d unreadable line(s); the original is kept as %s.bad\n",
                   file.c_str(), l.parsed.skippedLines, file.c_str());
    }
    stream::writeFileAtomic(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const texts::Error& e) {
    std::fprintf(stderr, "registry: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace registry
