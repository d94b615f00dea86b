#include "carset_tool/roster_patch.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/files.h"
#include "records/roster_layout.h"

namespace mforge {

namespace {

constexpr const char* settingsName = "m-forge.ini";
constexpr const char* rosterName = roster::fileName;
constexpr const char* newRosterName = roster::rewriteFileName;
// Lines are read with a 150-byte line reader: at most 149 characters a read, so a settings
// line fits with its line end when it has at most 148 characters.
constexpr std::size_t lineBufferSize = 150;
constexpr std::size_t settingsLineLimit = lineBufferSize - 2;

enum class SettingsOutcome { Read, Missing, Empty, TooLong };

// The first line of m-forge.ini, always ending in a line end.
SettingsOutcome readSettingsLine(std::string& line) {
    platform::File settings =
        platform::File::open(settingsName, platform::OpenKind::Read, platform::FileMode::Text);
    if (!settings) {
        return SettingsOutcome::Missing;
    }
    if (!settings.readLine(line, lineBufferSize) || line == "\n") {
        return SettingsOutcome::Empty;
    }
    if (line.back() != '\n') {
        // A read that filled the whole buffer stopped inside a line that is too long.
        if (line.size() > settingsLineLimit) {
            return SettingsOutcome::TooLong;
        }
        line += '\n';
    }
    return SettingsOutcome::Read;
}

bool reportSettingsProblem(SettingsOutcome outcome) {
    switch (outcome) {
        case SettingsOutcome::Read:
            return false;
        case SettingsOutcome::Missing:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' without 'm-forge.ini' !!!\n"
                "Make sure you created this file and copy it to carset directory !\n");
            return true;
        case SettingsOutcome::Empty:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                "'m-forge.ini' is empty !!!\n");
            return true;
        case SettingsOutcome::TooLong:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                "'m-forge.ini' is longer than %zu characters !!!\n",
                settingsLineLimit);
            return true;
    }
    return true;
}

// Writes the roster with its player line replaced into drivers2.000. False when a file
// cannot be opened or written; the message is printed here.
bool writeNewRoster(const std::string& settingsLine) {
    platform::File roster =
        platform::File::open(rosterName, platform::OpenKind::Read, platform::FileMode::Text);
    if (!roster) {
        std::printf("\n\nI'm sorry I can't read 'drivers2.txt' file !!!\n");
        return false;
    }
    platform::File newRoster =
        platform::File::open(newRosterName, platform::OpenKind::Write, platform::FileMode::Text);
    if (!newRoster) {
        std::printf("\n\nI'm sorry I can't create 'drivers2.000' file !!!\n");
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (roster.readLine(line, lineBufferSize)) {
        ++lineNumber;
        const std::string& out = lineNumber == roster::playerLineNumber ? settingsLine : line;
        if (!newRoster.write(out)) {
            newRoster.close();
            platform::removeFile(newRosterName);
            std::printf("\n\nI'm sorry I can't write 'drivers2.000' file !!!\n");
            return false;
        }
    }
    return true;
}

// Puts drivers2.000 in the place of drivers2.txt; the name drivers2.txt is never missing.
bool replaceRoster(unsigned keptAttributes) {
    if (!platform::setAttributes(rosterName, platform::attrArchive) ||
        !platform::replaceFile(newRosterName, rosterName)) {
        platform::setAttributes(rosterName, keptAttributes);
        platform::removeFile(newRosterName);
        std::printf("\n\nI'm sorry I can't replace 'drivers2.txt' file !!!\n");
        return false;
    }
    return true;
}

}  // namespace

void patchRosterLine() {
    std::string settingsLine;
    if (reportSettingsProblem(readSettingsLine(settingsLine))) {
        return;
    }
    const std::optional<unsigned> kept = platform::getAttributes(rosterName);
    if (!kept) {
        std::printf("\n\nI'm sorry I can't find 'drivers2.txt' file !!!\n");
        return;
    }
    if (!writeNewRoster(settingsLine) || !replaceRoster(*kept)) {
        std::printf("'Drivers2.txt' not modified !\n\n");
        return;
    }
    platform::setAttributes(rosterName, *kept | platform::attrReadOnly);
    std::printf("\n\n'Drivers2.txt' modified !\n\n");
}

}  // namespace mforge
