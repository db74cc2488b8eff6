#pragma once
// The user's home folder and the freedesktop base directories, read from the
// environment at each call. Only absolute paths in the variables count;
// relative ones are ignored, as the XDG base-directory rules say.

#include <string>
#include <vector>

namespace xdg {

std::string homeFolder();               // $HOME, else the password database's entry, else /tmp
std::string dataHome();                 // $XDG_DATA_HOME or ~/.local/share
std::string configHome();               // $XDG_CONFIG_HOME or ~/.config
std::string stateHome();                // $XDG_STATE_HOME or ~/.local/state
std::vector<std::string> dataDirs();    // $XDG_DATA_DIRS or /usr/local/share:/usr/share
std::vector<std::string> configDirs();  // $XDG_CONFIG_DIRS or /etc/xdg

}  // namespace xdg
