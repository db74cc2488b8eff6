#pragma once
// How the names object and the model meet: remembered names applied to a
// freshly read model, and names stored or forgotten under an entry's hash.

#include <cstdint>
#include <string_view>

namespace gxt {
class TGXTFile;
}

namespace quillet {

class TNamesIni;

// Applies the remembered names to the model and cleans the names object
// against it: a section naming no table is erased, a key whose hash has no
// entry in its table is deleted. A name is given to the first entry with the
// key's hash, and only when the name hashes to that key, so applying names
// never changes a hash. A key that is not a 32-bit hexadecimal number is
// skipped and stays as it is (TNamesIni::FirstBadKey).
// A names file with sections of which none names a table of the file belongs
// to another program (another tool's settings beside the GXT file): it is
// left alone (TNamesIni::LeaveFileAlone), nothing is applied or cleaned, and
// false is returned; true otherwise.
bool ApplyRememberedNames(gxt::TGXTFile& file, TNamesIni& names);

// Whether the names object is the file's: it has no sections yet, or one of
// them names a table of the file. Otherwise it is another program's file and
// is marked to be left alone (TNamesIni::LeaveFileAlone).
bool ClaimNamesFile(const gxt::TGXTFile& file, TNamesIni& names);

// The key of an entry hash in the names file: 8 upper-case hexadecimal digits.
void StoreName(TNamesIni& names, std::string_view table, std::string_view entry, std::uint32_t hash);
void DropName(TNamesIni& names, std::string_view table, std::uint32_t hash);

}  // namespace quillet
