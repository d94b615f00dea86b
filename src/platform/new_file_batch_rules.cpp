// The steps of a batch that ask nothing of the host: names, states and their order. The host
// calls are in new_file_batch.cpp of each host.
#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/folder_listings.h"
#include "platform/new_file_batch.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

NewFileBatch::NewFileBatch(std::string_view folder)
    : folderHost_(folder.empty() ? std::string() : hostPath(folder)) {
    openFolder();
    learnFolder();
}

NewFileBatch::NewFileBatch(std::intptr_t folder, std::string folderHost)
    : folderHost_(std::move(folderHost)), folder_(folder) {
    learnFolder();
}

bool NewFileBatch::failed(int error) {
    error_ = error == 0 ? EIO : error;
    return false;
}

NewFileBatch::~NewFileBatch() {
    syncFolder();
    for (std::size_t index = 0; index < files_.size(); ++index) {
        discard(index);
    }
    closeFolder();
}

// The name the file takes in the folder: an earlier file of the batch or an entry of the
// folder of that name in any case, else the name as given. `replaces` tells whether a file
// of that name is in the folder now.
std::string NewFileBatch::targetFor(std::string_view name, bool& replaces) {
    const std::string lowered = lowerCase(name);
    const auto own = ownTargets_.find(lowered);
    std::vector<std::string> listed;
    if (keyKnown_) {
        listed = host::entriesIgnoringCase(host::FolderKey{device_, inode_}, folderHost_, name);
    }
    std::string target(name);
    if (own != ownTargets_.end()) {
        target = own->second;
    } else if (!listed.empty() && std::find(listed.begin(), listed.end(), name) == listed.end()) {
        target = listed.front();
    }
    replaces = std::find(listed.begin(), listed.end(), target) != listed.end();
    ownTargets_.emplace(lowered, target);
    return target;
}

bool NewFileBatch::createTemporary(Entry& entry) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        entry.temporary = "." + entry.target + temporarySuffix_ + std::to_string(attempt) + ".new";
        const int error = openTemporary(entry);
        if (error == 0) {
            return true;
        }
        if (error != EEXIST) {
            return failed(error);
        }
    }
    return failed(EEXIST);
}

std::optional<std::size_t> NewFileBatch::create(std::string_view name, FileMode mode) {
    if (folder_ == noFolder || name.empty() ||
        name.find_first_of("\\/") != std::string_view::npos) {
        failed(folder_ == noFolder ? EBADF : EINVAL);
        return std::nullopt;
    }
    flushed_ = false;  // this file's data is not on the disk yet
    Entry entry;
    entry.target = targetFor(name, entry.replaces);
    if (entry.replaces) {
        if (const int error = examineTarget(entry)) {
            failed(error);
            return std::nullopt;
        }
    }
    if (!createTemporary(entry)) {
        return std::nullopt;
    }
    entry.file.mode_ = mode;
    files_.push_back(std::move(entry));
    return files_.size() - 1;
}

bool NewFileBatch::finish(std::size_t index) {
    Entry& entry = files_[index];
    if (entry.state != State::Open || !entry.file.isOpen()) {
        discard(index);
        return failed(entry.file.error() != 0 ? entry.file.error() : EBADF);
    }
    int error = entry.adoptMode ? adoptMode(entry) : 0;
    // Where the whole file system is not synced at once, each file that replaces another is
    // flushed by itself.
    if (error == 0 && syncEach_ && entry.replaces && !entry.file.sync()) {
        error = entry.file.error();
    }
    if (!entry.file.close() && error == 0) {
        error = entry.file.error();
    }
    if (error != 0) {
        discard(index);
        return failed(error);
    }
    entry.state = State::Finished;
    return true;
}

void NewFileBatch::discard(std::size_t index) {
    Entry& entry = files_[index];
    if (entry.state == State::Placed || entry.state == State::Dropped) {
        return;
    }
    entry.file.close();
    removeTemporary(entry);
    entry.state = State::Dropped;
}

bool NewFileBatch::flush() {
    const bool replacing = std::any_of(files_.begin(), files_.end(), [](const Entry& entry) {
        return entry.state == State::Finished && entry.replaces;
    });
    if (replacing && !syncEach_) {
        // One sync of the whole file system: every temporary file's data at once, rather
        // than one wait for the disk per file.
        if (const int error = syncFileSystem()) {
            return failed(error);
        }
    }
    folderNeedsSync_ = folderNeedsSync_ || replacing;
    flushed_ = true;
    return true;
}

bool NewFileBatch::putInPlace(std::size_t index) {
    Entry& entry = files_[index];
    if (!flushed_ || entry.state != State::Finished) {
        discard(index);
        return failed(EINVAL);
    }
    if (const int error = renameOverTarget(entry)) {
        discard(index);
        return failed(error);
    }
    entry.state = State::Placed;
    if (keyKnown_) {
        host::noteEntryAdded(host::FolderKey{device_, inode_}, entry.target);
    }
    return true;
}

bool NewFileBatch::syncFolder() {
    const bool placed = std::any_of(files_.begin(), files_.end(), [](const Entry& entry) {
        return entry.state == State::Placed;
    });
    const bool needed = folderNeedsSync_ && placed && folder_ != noFolder;
    folderNeedsSync_ = false;
    if (!needed) {
        return true;
    }
    const int error = syncFolderEntries();
    return error == 0 || failed(error);
}

}  // namespace platform
