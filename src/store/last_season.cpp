/*
 * Keeps one folder path in a small file below the configuration folder and reads it back. The line
 * feed written after the path is also the mark of a complete file, so the writer and the reader
 * must agree on it.
 */
#include "store/last_season.h"

#include "platform/files.h"
#include "platform/user_folders.h"

namespace store {

std::string lastSeasonFile(const std::string& configFolder) {
    return configFolder + "/korvant/last-season";
}

bool rememberLastSeason(const std::string& configFolder, const std::string& seasonFolder,
                        std::string& reason) {
    // An empty folder would otherwise turn the path into "/korvant/last-season", at the root of
    // the file system.
    if (configFolder.empty()) {
        reason = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!platform::makeFolders(configFolder + "/korvant", reason)) {
        return false;
    }
    const std::string file = lastSeasonFile(configFolder);
    if (!platform::writeWholeFile(file, seasonFolder + "\n", platform::FileMode::Binary)) {
        reason = "could not write " + file;
        return false;
    }
    return true;
}

std::optional<std::string> readLastSeason(const std::string& configFolder) {
    if (configFolder.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> text = platform::readWholeFile(lastSeasonFile(configFolder));
    if (!text || text->empty() || text->back() != '\n') {
        return std::nullopt;  // never written whole: nothing to go back to
    }
    text->pop_back();
    // A file holding just the line feed names no folder and counts as nothing remembered.
    if (text->empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace store
