#pragma once
// The small users of the DFF reader that belong to no window: the texture
// names a model asks for, and the texture-coordinate flip of a model file.

#include <string>
#include <vector>

namespace dff {

// Appends the lower-cased texture names of the model's first clump to `list`,
// in the order of first appearance, leaving out names the list already holds.
// Raises "Cannot open file "%s". %s" when the model cannot be read.
void collectdfftextures(const std::string& path, std::vector<std::string>& list);

// Flips the texture V coordinates of every coordinate set of the model file
// in place (V := 1 - V) and reports it through the dialogs service: success
// only when the file changed, else that nothing was flipped. Nothing happens
// when no file exists at `path`; a failure raises and leaves the file as it
// was.
void uvflipdff(const std::string& path);

}  // namespace dff
