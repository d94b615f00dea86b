// Keeping and restoring the current folder through the host calls of folders.h: the same on
// every host.
#include "platform/folders.h"
#include "platform/text.h"

namespace platform {

void rememberFolder(std::string& savedFolder) {
    savedFolder = lowerCase(currentFolder());
}

bool restoreFolder(std::string_view folderText) {
    const std::string folder = lowerCase(folderText);
    setCurrentDrive(folder.empty() ? 0 : folder.front() - 'a');
    return setCurrentFolder(folder);
}

}  // namespace platform
