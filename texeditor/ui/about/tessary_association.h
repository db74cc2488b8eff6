#pragma once
// The association of an extension's files with this program, as the About
// window's check box makes it: six default values under HKEY_CLASSES_ROOT,
// published to the desktop through the shell's association-changed
// notification. For the extension "txd":
//
//   .txd                          txdfile
//   txd                           the description
//   txdfile\DefaultIcon           <program>,1 (the document icon)
//   txdfile\Shell                 Default (the default verb)
//   txdfile\Shell\Default         Open (the verb's menu text)
//   txdfile\Shell\Default\command "<program>" "%1"
//
// The extension is given without its dot. `program` is the full path of the
// running program.

#include <string>

namespace tessary {

// The command value that opens a file in `program`: the path and the file
// each in double quotes, so that blanks in either stay inside one argument.
std::string associationCommand(const std::string& program);

// True when the extension's open command is exactly this program's command
// value, character for character; an absent key or value is no association.
bool associatedWith(const std::string& extension, const std::string& program);

// Writes the six values in the order above, creating missing keys, installs
// the program's icons and tells the shell; the desktop entry is named after
// the application and describes the files as RenderWare texture dictionaries. A key that cannot be created or
// written raises "Failed to set data for '%s'"; the values written before it
// stay and the shell is not told.
void writeAssociation(const std::string& extension, const std::string& description, const std::string& program);

// Deletes ".ext" and "ext" with everything under them and empties the open
// command of "extfile" (when that key exists), then tells the shell, which
// takes back the desktop entry and MIME type it published for the
// extension; the icons of `program` that installProgramIcons installed are
// removed unless an entry still published uses them. The file type
// "extfile" and its other keys stay.
void removeAssociation(const std::string& extension, const std::string& program);

// Installs the program's icon and its document icon in the user's icon theme
// under the names the desktop entry and the MIME type refer to. Failures go
// to standard error: the association works without them.
void installProgramIcons(const std::string& program);

}  // namespace tessary
