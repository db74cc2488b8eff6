#pragma once
// tessary's compiled-in version record and what the program reads from it:
// the About window's title and build, and the line of "--version".

#include <string>

namespace tessary {

// "Tessary 4.5": the record's product name and version.
std::string versiontitle();
// "27100X": the record's build identifier.
std::string buildid();
// "Tessary 4.5, Build 27100X": what "tessary --version" prints.
std::string versionline();

}  // namespace tessary
