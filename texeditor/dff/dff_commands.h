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
// The same for the texture names and, into `alphas` by the same rule, the
// alpha names of the model's first clump.
void collectdffnames(const std::string& path, std::vector<std::string>& textures, std::vector<std::string>& alphas);

// The index of the first item of `list` that equals the name's key, or -1.
// The key is the name without its folder and extension, lower-cased; each
// item is lower-cased and compared whole, so "wall.bmp" finds "wall" while
// "wall" does not find "wall.bmp".
int findlistname(const std::vector<std::string>& list, const std::string& name);

// Flips the texture V coordinates of every coordinate set of the model file
// in place (V := 1 - V) and reports it through the dialogs service: success
// only when the file changed, else that nothing was flipped. Nothing happens
// when no file exists at `path`; a failure raises and leaves the file as it
// was.
void uvflipdff(const std::string& path);

}  // namespace dff
