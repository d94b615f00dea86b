#pragma once
// The unpack command ("-u"): an archive's members written out with the paired list.
#include <string>

#include "carset_tool/command_support.h"

namespace mforge {

// Unpacks the archive `name` (lower case) into its member files and the paired list. Throws
// platform::ProgramExit{1} when the archive cannot be opened.
void unpackArchive(const std::string& name, CarSetFiles& files);

}  // namespace mforge
