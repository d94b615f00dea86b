#pragma once
// The scoring's file handling: whole files written under a temporary name in the same folder
// and then put in place of the old one, lines read as the readers count them, and the message
// box that names a file the scoring could not read or write.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/context.h"
#include "scoring/report_text.h"

namespace scoring {

// Writes `bytes` whole to `path` (created or emptied) in `mode`, flushed to disk and closed
// with the result checked. On a failure the file is removed.
bool writeWhole(std::string_view path, std::string_view bytes, platform::FileMode mode);

// Writes a text file whole under a temporary name and puts it in place of `name`. On a
// failure the old file stays, nothing is left behind and the message box names the file.
bool writeTextFileReplacing(korvant::Context& ctx, std::string_view name, std::string_view text);

// Every line of a text file in reads of bufferSize bytes (each piece keeps its line feed).
// False when the file cannot be opened or a read fails before its end.
bool readTextLines(std::string_view path, std::size_t bufferSize, std::vector<std::string>& lines);

// The box for a file the scoring cannot use: "Error !!!", the file name in red on line 2.
void showFileError(korvant::Context& ctx, std::string_view problem, std::string_view fileName,
                   std::string_view consequence);

}  // namespace scoring
