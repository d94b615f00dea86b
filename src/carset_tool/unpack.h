#pragma once
// The unpack command ("-u"): an archive's members written out with the paired list.
#include <string>

#include "carset_tool/command_support.h"

namespace mforge {

// Unpacks the archive `name` (lower case) into its member files and the paired list; each of
// them replaces a file of its name only once it is complete and on disk. Throws
// platform::ProgramExit{1} when the archive cannot be opened. False (after its message) when
// any member or the list was not written; a name without ".dat" only gets its message.
bool unpackArchive(const std::string& name);

}  // namespace mforge
