#pragma once
// The shell's association-changed notification. Windows reads file
// associations from HKEY_CLASSES_ROOT itself; a freedesktop desktop needs
// them published, which is what this does for each extension:
//
// - HKEY_CLASSES_ROOT\.ext names a file type (class) whose default verb
//   (the verb its shell key names as its default value, else open) has a
//   command naming the absolute path of a program that may be run: the
//   extension gets a MIME type (the desktop's own when it already
//   knows "*.ext", else application/x-<ext> defined in
//   $XDG_DATA_HOME/mime/packages/assoc-<ext>.xml with the class's
//   description), the class gets the desktop entry
//   $XDG_DATA_HOME/applications/assoc-<class>.desktop running that command
//   with the program's own icon (a MIME type of our own package shows the
//   class's DefaultIcon), and $XDG_CONFIG_HOME/mimeapps.list makes it the
//   default for the MIME type. The default it replaces is remembered.
// - The extension names no such class any more (the association was given
//   back): the remembered default returns to mimeapps.list, or the entry is
//   removed when there was none, unless the user has chosen another program
//   there meanwhile. The desktop entry (unless another extension is still
//   published with it) and our MIME package are removed, so that nothing
//   offers the program for these files any more; the same happens to the
//   entry of a class the extension named before another one.
//
// update-mime-database and update-desktop-database run after a change when
// they are installed. Failures never reach the caller (the notification has
// no result); they are reported on standard error.

#include <string>
#include <string_view>

namespace shell {

// SHChangeNotify(SHCNE_ASSOCCHANGED): publishes every extension that
// HKEY_CLASSES_ROOT names and every extension published before.
void notifyAssociationsChanged();

// Publishes one extension (".gxt").
void publishAssociation(std::string_view extension);

// How the desktop names the program at `programPath` in the entries of the
// file types it handles: `title` as the entry's Name and StartupWMClass (the
// window class of the program's windows). Kept for this process; an entry
// published by another program keeps the title it has.
void describeProgram(const std::string& programPath, const std::string& title);

// The comment the desktop shows for the files of the class `className` (the
// Comment of its desktop entry and the comment of its MIME type) when the
// class's key holds no description. Kept for this process; an entry
// published by another program keeps the comment it has.
void describeFileType(std::string_view className, const std::string& comment);

// Installs `svg` as the icon `name` of the user's hicolor theme
// ($XDG_DATA_HOME/icons/hicolor/scalable/apps/<name>.svg), where a desktop
// entry's "Icon=<name>" finds it. A name that is not a bare file name is
// ignored; a failed write throws.
void installIcon(std::string_view name, std::string_view svg);

// The desktop entry id used for a class ("assoc-QuilletEdit.GXTFile.desktop").
std::string desktopIdFor(std::string_view className);

// The theme icon name of icon group `group` of a program file ("tessary"):
// the program's name for its own icon (group 0), "<name>-<group>" for the
// others, which are its document icons. An icon location "program,N" of a
// DefaultIcon value stands for it.
std::string programIconName(std::string_view program, int group);

// Installs `svg` as the scalable icon `name` of the theme context `context`
// ("apps", "mimetypes") in the user's hicolor theme under $XDG_DATA_HOME,
// written atomically and only when it differs. Throws std::invalid_argument
// for a name or context that is not a bare file name.
void installThemeIcon(std::string_view context, std::string_view name, std::string_view svg);

// Removes the icon `name` of the theme context `context` that
// installThemeIcon installed, unless a desktop entry of the user's
// ($XDG_DATA_HOME/applications) or a MIME package of the user's
// ($XDG_DATA_HOME/mime/packages) still names it, so that an association
// given back leaves no icon behind that nothing uses. A name or context
// that is not a bare file name is ignored; a failure to remove the file
// goes to standard error.
void removeThemeIconIfUnused(std::string_view context, std::string_view name);

// The MIME type used for an extension.
std::string mimeTypeFor(std::string_view extension);

}  // namespace shell
