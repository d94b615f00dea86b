#include "formats/text_lines.h"

#include "platform/files.h"

namespace formats {

TextLines readTextLines(std::string_view path, std::size_t bufferSize, std::size_t lineLimit) {
    TextLines text;
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        text.status =
            platform::exists(path) ? TextLines::Status::Unreadable : TextLines::Status::Missing;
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
        return text;
    }
    text.status = TextLines::Status::Read;
    return text;
}

}  // namespace formats
