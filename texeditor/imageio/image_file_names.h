#pragma once
// Which files the export and import commands of the main window use: the
// file of a texture inside a chosen folder, and the picture an import takes
// for the name the user chose.

#include <optional>
#include <string>

namespace imageio {

// folder + name + ext, the texture or alpha `name` (in the games' code page)
// turned into the file system's UTF-8 names, its control characters
// replaced (txd::filenamefromname; `replaced`, when given, is set when any
// was). Nothing when the name with its extension is not a bare file name (a
// '/', or "." or ".."), so that no name from a dictionary reaches outside the
// folder.
std::optional<std::string> exportfilepath(const std::string& folder, const std::string& name,
                                          const std::string& ext, bool* replaced = nullptr);

// The file an import reads for the chosen name: the name itself when such a
// file exists, else the first of it with ".png", ".bmp" or ".tga" as its
// extension that exists; nothing when none of the four does.
std::optional<std::string> findimportfile(const std::string& chosen);

}  // namespace imageio
