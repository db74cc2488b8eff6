#pragma once
// The program's command-line switches and the paths their runs work with.
// A switch is the first argument, compared without regard to the case of
// its ASCII letters, written with a leading "/" as on the games' home
// system or with a leading "--" as is usual here. A first argument that
// names an existing file is always that file, never a switch.

#include <functional>
#include <string>
#include <vector>

namespace txd {

enum class CommandSwitch { None, SetToVc, SetToSa, Compress, Decompress, Extract, Build };

// The switch that `first` names; None when it names none or `firstisfile`.
CommandSwitch parseswitch(const std::string& first, bool firstisfile);

// How many file names a switch takes after it.
int switchfilecount(CommandSwitch s);

// What a first argument asks of the program before it makes any window or
// needs a display: its usage ("--help", "-h"), its version ("--version"),
// or nothing. Any other first argument that starts with "--" and names
// neither a switch nor an existing file is an unknown option. Compared as
// the switches are, without regard to the case of ASCII letters; never
// when `firstisfile`.
enum class InfoRequest { None, Help, Version, UnknownOption };
InfoRequest parseinforequest(const std::string& first, bool firstisfile);

// The program's usage: how it is started, and each switch with one line on
// what it does. Ends in a newline.
std::string usagetext();

// Refuses a path that names something other than a regular file (a
// folder, a device, a named pipe, a socket, or a link to one) with the
// text a read of it gives: "Cannot open file "%s". Is a directory", or
// "... Not a regular file". A missing path, or a regular file, passes.
void refusenonfile(const std::string& path);

// An error of a switch run on the files `paths` (the dictionary it works on
// first), with the dictionary in front ("maps/cars.txd: ...") unless the
// message names one of the files already, so that a run over many files
// tells which one failed.
std::string switcherror(const std::vector<std::string>& paths, const std::string& message);

// The folder part of the path with its trailing '/'; "./" for a path
// without one, which lies in the current folder.
std::string folderof(const std::string& path);

// The file name of the path without its folder and without its extension
// (from the last '.' of the file name).
std::string basenameof(const std::string& path);

// The folder "/extract" writes into: beside the dictionary, named as the
// dictionary without its extension, with a trailing '/' ("/maps/cars.txd"
// gives "/maps/cars/", "cars.txd" gives "./cars/").
std::string extractfolder(const std::string& dictionary);

// One texture of "/build": the picture found for it, or its bare name when
// none was found (`file` false), from which a placeholder is made.
struct BuildEntry {
  std::string path;
  bool file = false;
};

// The entries of "/build" for the texture names of the model beside `path`:
// each name's TGA file in the sub-folder named as the model (path's folder +
// its name without extension + '/'), else in the model's own folder, else
// the bare name. Names are in the games' code page and looked up under
// their UTF-8 file names. A name that is no bare file name (a folder step,
// "..", a control character) is never looked up as a file, so no name
// reaches outside those folders.
// `exists` tells whether a file exists.
std::vector<BuildEntry> buildentries(const std::string& path, const std::vector<std::string>& names,
                                     const std::function<bool(const std::string&)>& exists);

}  // namespace txd
