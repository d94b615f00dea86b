#pragma once
// The pack command ("-p"): an archive built from the files its list names.
#include <string>

#include "carset_tool/command_support.h"

namespace mforge {

// Packs the archive paired with the list `name` (lower case) from the files the list names,
// then deletes those files; a pack that stops early deletes nothing.
void packArchive(const std::string& name, CarSetFiles& files);

}  // namespace mforge
