#pragma once
// The English texts of quilletedit's string table, by id, for tests that
// compare what the windows show.

#include <string>

#include "textedit/ui/text_ids.h"

using quillet::TextId;

inline std::string en(TextId id) { return std::string(quillet::EnglishText(id)); }
