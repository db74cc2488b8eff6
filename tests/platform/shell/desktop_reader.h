#pragma once
// What a freedesktop desktop makes of the published files, read here
// independently of the code that writes them: the MIME type of a file name
// by its glob, the default application of a MIME type and the command line
// its desktop entry runs for a file.

#include <optional>
#include <string>
#include <vector>

namespace desktop_reader {

// The argv that an Exec value (as written in the file) gives for `file`.
std::vector<std::string> expandExec(const std::string& execValue, const std::string& file);

// The MIME type of `fileName` by the "*.ext" globs of the MIME databases of
// $XDG_DATA_HOME and $XDG_DATA_DIRS.
std::optional<std::string> mimeTypeOf(const std::string& fileName);

// The default desktop entry id of `type` from $XDG_CONFIG_HOME/mimeapps.list.
std::optional<std::string> defaultFor(const std::string& type);

// A key of a desktop entry in $XDG_DATA_HOME/applications, unescaped only for
// Exec (which expandExec needs raw).
std::optional<std::string> desktopKey(const std::string& id, const std::string& key);

// The command that opening `file` runs: type, default, entry, Exec.
std::vector<std::string> openCommand(const std::string& file);

}  // namespace desktop_reader
