#pragma once
// Small helpers on path strings (bytes as the file system has them). The
// folder separator is '/'.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txd {

// The path with one '/' appended unless its last character already is one;
// only the last character is looked at ("" gives "/").
std::string addbackslash(const std::string& path);

// The text before the last '.' of the name, searched over the whole text
// (a '.' in a folder name counts when the file name has none); without a
// '.' the name itself.
std::string stripextension(const std::string& name);

// The path with its extension replaced by `ext` (which brings its own '.'):
// the text from the last '.' of the file name, the part after the last '/',
// is replaced; a file name without a '.' gets `ext` appended. So
// "my.brick" becomes "my.template", and "/t/" or "/t/.template" both become
// "/t/.template".
std::string changefileext(const std::string& path, const std::string& ext);

// The file name of the path without its folder: the text after the last '/'.
std::string extractfilename(const std::string& path);

// The file name of the path without its folder and its extension: the text
// of the file name before its last '.', the whole file name when it has none
// ("/pics/a.b.tga" gives "a.b"). Imports name placeholder textures so.
std::string imagenamefromfile(const std::string& path);

// The extension of the file name, from its last '.', with the letters A to Z
// lower-cased (".TXD" gives ".txd"); empty when the file name has no '.'.
std::string lowerextension(const std::string& path);

// True when `name` can be used as a file name directly inside a folder: not
// empty, not "." or "..", and without a '/' or a NUL byte. Names taken from
// files (texture, alpha and archive entry names) are checked this way, with
// their extension, before they become files, so no such name reaches outside
// the folder it is written to.
bool isbarename(const std::string& name);

// Texture, alpha and template names are in the games' code page
// (Windows-1252), file names in UTF-8. A file name made from a name: its
// characters in UTF-8, each control character (below 0x20, 0x7F, and the
// bytes the code page leaves undefined, which stand for C1 controls)
// replaced by '_'. `replaced`, when given, is set when any was.
std::string filenamefromname(std::string_view name, bool* replaced = nullptr);

// A name made from a file name: each character in the code page, a
// character the code page cannot hold, a control character, or a byte that
// is no UTF-8 replaced by '_'. `replaced`, when given, is set when any was.
std::string namefromfilename(std::string_view filename, bool* replaced = nullptr);

// The file name of a name when it can stand as a bare file name inside a
// folder as it is: no control character to replace, and isbarename.
// Nothing otherwise, so that such a name is never looked up as a file.
std::optional<std::string> barefilename(std::string_view name);

// True when the path names an existing regular file (or a link to one).
bool fileexists(const std::string& path);

// Appends to `list`, in the order the file system gives them, the bare names
// of every entry of `folder` (files and folders alike, "." and ".." included,
// sub-folders not entered) that match `mask`. Masks are as on the games'
// home system: '*' and '?' wildcards, letters matched without regard to
// case, and "*.*" matching every name. The list is not cleared; a folder that
// does not exist, or no match, leaves it as it was. Pending window messages
// run once before each name is appended.
void listfiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list);

// The user's temporary folder, ending in '/', so that callers append file
// names such as "temp.txd" directly: a folder "tessary-<uid>" of this user's
// own (mode 0700) inside the system's ($TMPDIR, else /tmp).
std::string gettemppath();

// The templates folder, ending in '/': "templates" in the program's folder
// when that can be written, else $XDG_DATA_HOME/tessary/templates (by
// default ~/.local/share/tessary/templates), as programs installed in a
// system folder keep their users' data. The folder is created when it is
// missing; a folder that cannot be created is still returned, and the
// template commands report the failure when they use it.
std::string templatesfolder(const std::string& programfolder);

// The template file that a name typed by the user gives: the name with its
// extension changed to ".template" (changefileext: "my.brick" gives
// "my.template", "" gives ".template") inside `folder`. Empty when the name
// holds a '/', a '\\' or "..", so that no typed name reaches outside the
// folder.
std::string templatefilepath(const std::string& folder, const std::string& name);

// Renames the file `from` to `to` unless a file of that name exists already,
// which keeps it. False when nothing was renamed.
bool renamenoreplace(const std::string& from, const std::string& to);

}  // namespace txd
