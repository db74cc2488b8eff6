#pragma once
// The texts and window descriptions of the image properties and new image
// windows. They are compiled into this library as a module of their own, so
// the windows show their English texts in every program that uses them; a
// language module that carries the same descriptions and ids is applied over
// them.

#include <string>

class QWidget;

namespace tessary {

enum PropsTextId : int {
  TextImageLimit = 1300,          // "This dictionary already holds %d textures, the most it can hold: ..."
  TextRecompressFailed = 1301,    // "The texture could not be recompressed and was left as it was."
};

// The text `id`: the current module's, else this library's English one.
std::string PropsText(int id);

// Applies this library's description `name` to `window`, then the current
// module's one of that name when it has one.
void ApplyPropsForm(const std::string& name, QWidget* window);

}  // namespace tessary
