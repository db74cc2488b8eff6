#pragma once
// The file a dictionary taken from the archive is edited in: "temp.txd" in a
// folder of this run's own inside the user's private temporary folder, so
// that two running copies of the program never share it. The folder goes
// when the program ends.

#include <string>

namespace tessary {

std::string imgtemptxd();

}  // namespace tessary
