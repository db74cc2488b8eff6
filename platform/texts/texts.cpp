#include "platform/texts/texts.h"

#include <utility>

namespace texts {
namespace {

Provider& provider() {
  static Provider p;
  return p;
}

}  // namespace

void setProvider(Provider p) { provider() = std::move(p); }

std::string_view builtin(int id) {
  switch (id) {
    case StreamReadError: return "Stream read error";
    case StreamWriteError: return "Stream write error";
    case ListCapacityError: return "List capacity out of bounds (%d)";
    case ListIndexError: return "List index out of bounds (%d)";
    case FileOpenError: return "Cannot open file \"%s\". %s";
    case InvalidInteger: return "'%s' is not a valid integer value";
    case RegistryInvalidType: return "Invalid data type for '%s'";
    case RegistrySetFailed: return "Failed to set data for '%s'";
    case AncestorNotFound: return "Ancestor for '%s' not found";
    case FileCreateError: return "Cannot create file \"%s\". %s";
    case FileWriteError: return "Cannot write file \"%s\". %s";
    case FileReadError: return "Cannot read file \"%s\". %s";
    case NotRegularFile: return "Not a regular file";
    case OldContentsKept: return "Its old contents are kept in \"%s\".";
    case OutOfMemoryReading: return "Out of memory while reading file \"%s\".";
    case OldContentsPutBack: return "The last save of \"%s\" was interrupted; its old contents were put back.";
    default: return {};
  }
}

std::string text(int id, std::string_view fallback) {
  if (provider()) {
    if (auto t = provider()(id)) return *t;
  }
  return std::string(fallback);
}

std::string text(int id) { return text(id, builtin(id)); }

std::string format(std::string_view pattern, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      char k = pattern[i + 1];
      if (k == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if (k == 's' || k == 'd') {
        if (next != args.end()) out += *next++;
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

void raise(int id, std::initializer_list<std::string> args) {
  throw Error(format(text(id), args));
}

}  // namespace texts
