#include "formats/text_lines.h"

#include "platform/files.h"

namespace formats {

TextLines readTextLines(std::string_view path, std::size_t bufferSize, std::size_t lineLimit) {
    TextLines text;
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        // Only "no such file" is a missing one; any other failure is an unreadable file.
        const bool missing = platform::meansMissing(file.error());
        text.status = missing ? TextLines::Status::Missing : TextLines::Status::Unreadable;
        text.error = missing ? 0 : file.error();
        return text;
    }
    std::string line;
    while (text.lines.size() < lineLimit && file.readLine(line, bufferSize)) {
        text.lines.push_back(line);
    }
    if (file.readFailed()) {
        // What was read before the failure is not the whole file.
        text.lines.clear();
        text.status = TextLines::Status::Unreadable;
        text.error = file.error();
        return text;
    }
    text.status = TextLines::Status::Read;
    return text;
}

}  // namespace formats
