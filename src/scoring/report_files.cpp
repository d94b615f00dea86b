/*
 * Writes a whole file or reads one into lines, reducing every failure to false.
 */
#include "scoring/report_files.h"

namespace scoring {

bool writeWhole(std::string_view path, std::string_view bytes, platform::FileMode mode) {
    platform::File file = platform::File::open(path, platform::OpenKind::Write, mode);
    if (!file) {
        return false;
    }
    bool written = file.write(bytes);
    // The call stands before && written so that sync and close run even after a failed write.
    written = file.sync() && written;
    written = file.close() && written;
    if (!written) {
        platform::removeFile(path);
    }
    return written;
}

bool readTextLines(std::string_view path, std::size_t bufferSize, std::vector<std::string>& lines) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return false;
    }
    std::string line;
    while (file.readLine(line, bufferSize)) {
        // Lines are appended to what the caller passed in, and those read before a failure remain
        // there.
        lines.push_back(line);
    }
    return !file.readFailed();
}

}  // namespace scoring
