#include "scoring/report_files.h"

#include "platform/fields.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace scoring {

std::string temporaryNameFor(std::string_view name) {
    return platform::withExtension(name, ".$$$");
}

bool writeWhole(std::string_view temporary, std::string_view bytes, platform::FileMode mode) {
    platform::File file = platform::File::open(temporary, platform::OpenKind::Write, mode);
    if (!file) {
        return false;
    }
    const bool written = file.write(bytes);
    file.close();
    if (!written) {
        platform::removeFile(temporary);
    }
    return written;
}

bool replaceWith(std::string_view temporary, std::string_view name) {
    if (platform::replaceFile(temporary, name)) {
        return true;
    }
    platform::removeFile(temporary);
    return false;
}

bool writeTextFileReplacing(korvant::Context& ctx, std::string_view name, std::string_view text) {
    const std::string temporary = temporaryNameFor(name);
    if (writeWhole(temporary, text, platform::FileMode::Text) && replaceWith(temporary, name)) {
        return true;
    }
    showFileError(ctx, "The following file could not be written:", name,
                  "The old file was kept as it was");
    return false;
}

bool readTextLines(std::string_view path, std::size_t bufferSize, std::vector<std::string>& lines) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return false;
    }
    std::string line;
    while (file.readLine(line, bufferSize)) {
        lines.push_back(line);
    }
    return !file.readFailed();
}

void showFileError(korvant::Context& ctx, std::string_view problem, std::string_view fileName,
                   std::string_view consequence) {
    screen::showMessageBox(ctx.gfx, "Error !!!", screen::red, problem, fileName, consequence,
                           "Press any key to continue");
}

}  // namespace scoring
