#pragma once
// The scoring's file handling: a whole file written and synced, and lines read as the readers
// count them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace scoring {

// Writes `bytes` whole to `path` (created or emptied) in `mode`, flushed to disk and closed
// with the result checked. On a failure the file is removed.
bool writeWhole(std::string_view path, std::string_view bytes, platform::FileMode mode);

// Every line of a text file in reads of bufferSize bytes (each piece keeps its line feed).
// False when the file cannot be opened or a read fails before its end.
bool readTextLines(std::string_view path, std::size_t bufferSize, std::vector<std::string>& lines);

}  // namespace scoring
