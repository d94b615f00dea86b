#pragma once
// The pack command ("-p"): an archive built from the files its list names.
#include <string>

#include "carset_tool/command_support.h"

namespace mforge {

// Packs the archive paired with the list `name` (lower case) from the files the list names,
// then deletes those files. The archive is replaced only once the new one is complete and
// on disk; a pack that fails leaves the old archive and deletes nothing. False (after its
// message) when the pack failed; a name without ".pck" only gets its message.
bool packArchive(const std::string& name);

}  // namespace mforge
