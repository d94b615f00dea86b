#pragma once
// The lines of a DOS text file as korvant reads them: text mode (CR dropped, the file ending at
// a byte 26), in reads of a fixed buffer, so that a line longer than the buffer holds comes in
// pieces. The answer tells a file that was read from one that is missing and one that is there
// but could not be read.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct TextLines {
    enum class Status {
        Read,        // every line of the file is in `lines`
        Missing,     // no file of that name
        Unreadable,  // the file is there but could not be opened or read to its end
    };
    Status status = Status::Missing;
    int error = 0;  // the host's error code when Unreadable, for the reason a message gives
    // Each piece as read: at most bufferSize - 1 characters, ending in its line feed when the
    // line ended there. Empty unless the status is Read; fewer than asked when the file ends.
    std::vector<std::string> lines;
};

// Reads the lines of a text file in reads of `bufferSize` bytes: every line, or the first
// `lineLimit` of them (what follows them is not read, and cannot make the answer Unreadable).
TextLines readTextLines(std::string_view path, std::size_t bufferSize,
                        std::size_t lineLimit = std::numeric_limits<std::size_t>::max());

}  // namespace formats
