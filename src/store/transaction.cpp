#include "store/transaction.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/file_lock.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "store/detail/change_record.h"

namespace store {

namespace {

using platform::FileStatus;

// A host path text split at its last separator.
std::string folderOf(std::string_view path) {
    const std::size_t cut = platform::afterLastBackslash(path);
    return std::string(path.substr(0, cut == 0 ? 0 : cut - 1));
}

std::string nameOf(std::string_view path) {
    return std::string(path.substr(platform::afterLastBackslash(path)));
}

// The absolute host path of a DOS path text, against the current folder when relative.
std::string absoluteHost(std::string_view path) {
    std::string host = platform::hostPath(path);
    if (platform::startsAtRootOrDrive(host)) {
        return host;
    }
    return platform::hostPath(platform::joinPath(platform::currentFolder(), host));
}

// The temporary name of the index-th new content: beside its target, of the pattern the
// leftovers sweep knows, and apart from the writer's own attempts (numbered from 0).
std::string temporaryFor(const std::string& target, std::size_t index) {
    return folderOf(target) + "/." + nameOf(target) + "." + platform::processIdText() + "-" +
           std::to_string(1000 + index) + ".new";
}

CommitResult failed(FileStatus status, std::string path, bool committed = false) {
    CommitResult result;
    result.status = status.ok() ? FileStatus::failure(EIO) : status;
    result.committed = committed;
    result.failedPath = std::move(path);
    return result;
}

// Whether a path is there: yes, no, or the failure of the question.
platform::FileAnswer presence(const std::string& path) {
    return platform::fileExists(path);
}

// Removes a file that may be read-only (a temporary made read-only on purpose).
FileStatus removeAnyway(const std::string& path) {
    const platform::FileAttributes attributes = platform::attributesOf(path);
    if (attributes.no()) {
        return {};
    }
    if (attributes.unknown()) {
        return FileStatus::failure(attributes.error());
    }
    if ((attributes.bits() & platform::attrReadOnly) != 0) {
        if (FileStatus cleared = platform::setAttributes(path, 0); !cleared) {
            return cleared;
        }
    }
    return platform::removeFile(path);
}

// A record's steps done (again): each leaves the same files however often it is done.
struct Applied {
    FileStatus status;
    std::string path;
};

Applied applyWrite(const RecordStep& step) {
    const platform::FileAnswer staged = presence(step.other);
    if (staged.unknown()) {
        return {FileStatus::failure(staged.error()), step.other};
    }
    if (staged.yes()) {
        if (FileStatus placed = platform::replaceFile(step.other, step.target, true); !placed) {
            return {placed, step.target};
        }
    }
    // Put in place already (replaceFile syncs the folder after its rename).
    return {};
}

Applied applyRemove(const RecordStep& step) {
    if (FileStatus removed = removeAnyway(step.target); !removed) {
        return {removed, step.target};
    }
    if (FileStatus synced = platform::syncFolder(folderOf(step.target)); !synced) {
        return {synced, folderOf(step.target)};
    }
    return {};
}

Applied applyMove(const RecordStep& step) {
    const platform::FileAnswer source = presence(step.target);
    if (source.unknown()) {
        return {FileStatus::failure(source.error()), step.target};
    }
    if (source.yes()) {
        const platform::FileAnswer destination = presence(step.other);
        if (destination.unknown()) {
            return {FileStatus::failure(destination.error()), step.other};
        }
        // A destination already there can only be one made after the change was prepared:
        // the change decided for the moved file.
        const FileStatus moved = destination.yes()
                                     ? platform::replaceFile(step.target, step.other, true)
                                     : platform::renameFile(step.target, step.other);
        if (!moved) {
            return {moved, step.other};
        }
    }
    for (const std::string& folder : {folderOf(step.target), folderOf(step.other)}) {
        if (FileStatus synced = platform::syncFolder(folder); !synced) {
            return {synced, folder};
        }
    }
    return {};
}

Applied applyStep(const RecordStep& step) {
    switch (step.kind) {
        case RecordStep::Kind::Write:
            return applyWrite(step);
        case RecordStep::Kind::Remove:
            return applyRemove(step);
        case RecordStep::Kind::Move:
            return applyMove(step);
        case RecordStep::Kind::Folder:
            return {};
    }
    return {};
}

std::string recordPath(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

// Removes the writers' leftovers beside a file: ".NAME.PID-N.new" of a write stopped halfway,
// ".NAME.PID-N.old" of a replace stopped halfway (a second name of the replaced file).
void removeLeftoversBeside(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = "." + nameOf(path) + ".";
    const auto entries = platform::folderEntries(folder);
    if (!entries) {
        return;
    }
    for (const std::string& entry : *entries) {
        if (entry.starts_with(prefix) && isLeftoverName(entry)) {
            (void)removeAnyway(folder + "/" + entry);
        }
    }
}

// Steps 4 and 5: every step of a committed record, then the record removed.
Applied rollForward(const ChangeRecord& record, const std::string& folder) {
    for (const RecordStep& step : record.steps) {
        if (Applied done = applyStep(step); !done.status) {
            return done;
        }
        if (step.kind == RecordStep::Kind::Write) {
            removeLeftoversBeside(step.target);
        }
    }
    const std::string committed = recordPath(folder, committedRecordName);
    if (FileStatus removed = removeAnyway(committed); !removed) {
        return {removed, committed};
    }
    // The change is whole now. Should the record's removal not reach the disk, the next start
    // finds the record and does the steps again, which changes nothing.
    (void)platform::syncFolder(folder);
    return {};
}

// A record stopped before its commit point: its temporaries and the folders it made (when
// empty) are removed, then the record itself.
Applied rollBack(const ChangeRecord& record, const std::string& folder) {
    for (const RecordStep& step : record.steps) {
        if (step.kind != RecordStep::Kind::Write) {
            continue;
        }
        removeLeftoversBeside(step.other);
        removeLeftoversBeside(step.target);
        if (FileStatus removed = removeAnyway(step.other); !removed) {
            return {removed, step.other};
        }
    }
    for (auto step = record.steps.rbegin(); step != record.steps.rend(); ++step) {
        if (step->kind == RecordStep::Kind::Folder) {
            (void)platform::removeEmptyFolder(step->target);  // one the player filled stays
        }
    }
    const std::string intent = recordPath(folder, intentRecordName);
    if (FileStatus removed = removeAnyway(intent); !removed) {
        return {removed, intent};
    }
    if (FileStatus synced = platform::syncFolder(folder); !synced) {
        return {synced, folder};
    }
    return {};
}

// The opening of recovery's sentence: "The scoring of race 3".
std::string theChange(const std::string& label) {
    return "The " + label;
}

Recovery recoveryOf(Recovery::Outcome outcome, std::string sentence) {
    Recovery recovery;
    recovery.outcome = outcome;
    recovery.sentence = std::move(sentence);
    return recovery;
}

Recovery recoveryFailed(const std::string& label, const Applied& applied, bool committed) {
    Recovery recovery = recoveryOf(Recovery::Outcome::Failed,
                                   theChange(label) + " was interrupted and could not be " +
                                       (committed ? "completed" : "taken back") + " (" +
                                       applied.status.reason() + ": " + applied.path + ").");
    recovery.status = applied.status;
    recovery.failedPath = applied.path;
    return recovery;
}

// The record of the folder under one of its two names: read, or why not.
struct FoundRecord {
    platform::FileContents contents;
    bool committed = false;
    std::string path;
};

FoundRecord findRecord(const std::string& folder) {
    for (const bool committed : {true, false}) {
        const std::string path =
            recordPath(folder, committed ? committedRecordName : intentRecordName);
        platform::FileContents contents = platform::wholeFile(path);
        if (!contents.no()) {
            return {std::move(contents), committed, path};
        }
    }
    return {platform::FileContents(platform::FileAnswer::missing()), false, {}};
}

// A text kept on one line of the record.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return line;
}

bool fitsRecord(std::string_view path) {
    return path.find_first_of("\t\n\r") == std::string_view::npos;
}

}  // namespace

Transaction::Transaction(std::string_view recordFolder, std::string_view label)
    : recordFolder_(absoluteHost(recordFolder)), label_(oneLine(label)) {}

Transaction::~Transaction() {
    if (recordWritten_ && !committed_) {
        takeBack();
    }
}

void Transaction::write(std::string_view path, std::string_view bytes, platform::FileMode mode,
                        WriteOptions options) {
    Step step{Kind::Write, absoluteHost(path), {}, std::string(bytes), mode, options};
    step.other = temporaryFor(step.target, steps_.size());
    steps_.push_back(std::move(step));
}

void Transaction::remove(std::string_view path, bool overReadOnly) {
    Step step{Kind::Remove, absoluteHost(path), {}, {}, platform::FileMode::Binary, {}};
    step.options.overReadOnly = overReadOnly;
    steps_.push_back(std::move(step));
}

void Transaction::move(std::string_view from, std::string_view to) {
    steps_.push_back(
        Step{Kind::Move, absoluteHost(from), absoluteHost(to), {}, platform::FileMode::Binary, {}});
}

ChangeRecord Transaction::record() const {
    ChangeRecord record;
    record.label = label_;
    for (const std::string& folder : newFolders_) {
        record.steps.push_back({RecordStep::Kind::Folder, folder, {}});
    }
    for (const Step& step : steps_) {
        const RecordStep::Kind kind = step.kind == Kind::Write    ? RecordStep::Kind::Write
                                      : step.kind == Kind::Remove ? RecordStep::Kind::Remove
                                                                  : RecordStep::Kind::Move;
        record.steps.push_back({kind, step.target, step.other});
    }
    return record;
}

// Everything that would stop a step after the commit point, asked before anything is written:
// a read-only file to replace or remove, a moved file missing or its place taken. Folders a
// move needs are noted to be made.
CommitResult Transaction::check() {
    for (const Step& step : steps_) {
        if (!fitsRecord(step.target) || !fitsRecord(step.other)) {
            return failed(FileStatus::failure(EINVAL), step.target);
        }
        if (step.kind == Kind::Move) {
            const platform::FileAnswer source = presence(step.target);
            if (!source.yes()) {
                return failed(FileStatus::failure(source.no() ? ENOENT : source.error()),
                              step.target);
            }
            const platform::FileAnswer destination = presence(step.other);
            if (!destination.no()) {
                return failed(FileStatus::failure(destination.yes() ? EEXIST : destination.error()),
                              step.other);
            }
        } else if (!step.options.overReadOnly) {
            const platform::FileAttributes attributes = platform::attributesOf(step.target);
            if (attributes.unknown()) {
                return failed(FileStatus::failure(attributes.error()), step.target);
            }
            if (attributes.yes() && (attributes.bits() & platform::attrReadOnly) != 0) {
                return failed(FileStatus::failure(EACCES), step.target);
            }
        }
        const std::string folder = folderOf(step.kind == Kind::Move ? step.other : step.target);
        if (CommitResult noted = noteNewFolders(folder); !noted.ok()) {
            return noted;
        }
    }
    return {};
}

CommitResult Transaction::noteNewFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string at = folder; !at.empty() && at != recordFolder_; at = folderOf(at)) {
        const platform::FileAnswer found = presence(at);
        if (found.unknown()) {
            return failed(FileStatus::failure(found.error()), at);
        }
        if (found.yes()) {
            break;
        }
        missing.push_back(at);
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        bool known = false;
        for (const std::string& noted : newFolders_) {
            known = known || noted == *at;
        }
        if (!known) {
            newFolders_.push_back(*at);
        }
    }
    return {};
}

// A new content written whole under its temporary name. The temporary replaces nothing
// itself: it takes the attributes (permission bits) of the file it is to replace, as a file
// written in place would.
FileStatus Transaction::stage(const Step& step) {
    platform::NewFile file = platform::NewFile::create(step.other, step.mode);
    if (!file || !file.write(step.bytes)) {
        return FileStatus::failure(file.error());
    }
    file.takeAttributesOf(step.target);
    platform::NewFile::CommitOptions options;
    options.readOnly = step.options.readOnly;
    return file.commit(options);
}

// Steps 1 and 2: the intent record, the new folders and every new content under its
// temporary name, all on disk.
CommitResult Transaction::prepare() {
    const std::string intent = recordPath(recordFolder_, intentRecordName);
    recordWritten_ = true;  // from here on a failure takes back what is there
    if (FileStatus written =
            platform::writeWholeFile(intent, encodeRecord(record()), platform::FileMode::Binary);
        !written) {
        return failed(written, intent);
    }
    for (const std::string& folder : newFolders_) {
        if (!platform::makeFolder(folder)) {
            return failed(FileStatus::failure(errno != 0 ? errno : EIO), folder);
        }
    }
    for (const Step& step : steps_) {
        if (step.kind != Kind::Write) {
            continue;
        }
        if (FileStatus staged = stage(step); !staged) {
            return failed(staged, step.target);
        }
    }
    return {};
}

void Transaction::takeBack() {
    // What cannot be removed now is removed by recover() at the next start.
    (void)rollBack(record(), recordFolder_);
    recordWritten_ = false;
}

CommitResult Transaction::commit() {
    if (committed_ || recordWritten_) {
        return failed(FileStatus::failure(EINVAL), recordFolder_);
    }
    for (const char* name : {intentRecordName, committedRecordName}) {
        const std::string path = recordPath(recordFolder_, name);
        if (const platform::FileAnswer found = presence(path); !found.no()) {
            // An earlier change is still unfinished: recover() must see to it first.
            return failed(FileStatus::failure(found.yes() ? EEXIST : found.error()), path);
        }
    }
    if (CommitResult checked = check(); !checked.ok()) {
        return checked;
    }
    if (CommitResult prepared = prepare(); !prepared.ok()) {
        takeBack();
        return prepared;
    }
    const std::string intent = recordPath(recordFolder_, intentRecordName);
    const std::string committed = recordPath(recordFolder_, committedRecordName);
    if (FileStatus renamed = platform::replaceFile(intent, committed); !renamed) {
        takeBack();
        return failed(renamed, committed);
    }
    committed_ = true;
    if (const Applied applied = rollForward(record(), recordFolder_); !applied.status) {
        return failed(applied.status, applied.path, true);
    }
    CommitResult done;
    done.committed = true;
    return done;
}

bool hasUnfinishedChange(std::string_view recordFolder) {
    const auto entries = platform::folderEntries(absoluteHost(recordFolder));
    if (!entries) {
        return true;  // not to be told from the listing: recover() asks for each name
    }
    for (const std::string& entry : *entries) {
        if (entry == intentRecordName || entry == committedRecordName) {
            return true;
        }
    }
    return false;
}

Recovery recover(std::string_view recordFolder, const std::vector<std::string>& outsideFolders) {
    const std::string folder = absoluteHost(recordFolder);
    if (!hasUnfinishedChange(folder)) {
        removeLeftovers(folder);
        return {};
    }
    const FoundRecord found = findRecord(folder);
    if (found.contents.no()) {
        removeLeftovers(folder);
        return {};
    }
    if (found.contents.unknown()) {
        Recovery recovery = recoveryOf(Recovery::Outcome::Failed,
                                       "The record of an unfinished change could not be read (" +
                                           found.contents.reason() + ": " + found.path + ").");
        recovery.status = FileStatus::failure(found.contents.error());
        recovery.failedPath = found.path;
        return recovery;
    }
    std::vector<std::string> allowed{folder};
    for (const std::string& outside : outsideFolders) {
        allowed.push_back(absoluteHost(outside));
    }
    const std::optional<ChangeRecord> record = decodeRecord(found.contents.bytes(), allowed);
    if (!record) {
        Recovery refused =
            recoveryOf(Recovery::Outcome::Refused,
                       "A record of an unfinished change names files outside the season "
                       "and was not followed: " +
                           found.path);
        refused.failedPath = found.path;
        return refused;
    }
    const Applied applied =
        found.committed ? rollForward(*record, folder) : rollBack(*record, folder);
    if (!applied.status) {
        return recoveryFailed(record->label, applied, found.committed);
    }
    removeLeftovers(folder);
    return found.committed
               ? recoveryOf(Recovery::Outcome::Completed,
                            theChange(record->label) +
                                " was interrupted after it took effect; it has now been completed.")
               : recoveryOf(Recovery::Outcome::TakenBack,
                            theChange(record->label) +
                                " was interrupted before it took effect; it has been taken back.");
}

std::string absolutePath(std::string_view path) {
    return absoluteHost(path);
}

bool isLeftoverName(std::string_view name) {
    // "." NAME "." digits "-" digits (".new" | ".old")
    if (name.size() < 9 || name.front() != '.') {
        return false;
    }
    const std::string_view ending = name.substr(name.size() - 4);
    if (ending != ".new" && ending != ".old") {
        return false;
    }
    std::string_view rest = name.substr(0, name.size() - 4);
    const auto takeDigits = [&rest] {
        std::size_t count = 0;
        while (!rest.empty() && rest.back() >= '0' && rest.back() <= '9') {
            rest.remove_suffix(1);
            ++count;
        }
        return count;
    };
    if (takeDigits() == 0 || rest.empty() || rest.back() != '-') {
        return false;
    }
    rest.remove_suffix(1);
    if (takeDigits() == 0 || rest.size() < 3 || rest.back() != '.') {
        return false;
    }
    return true;  // rest is "." NAME "." with a name of at least one character
}

void removeLeftovers(std::string_view folder) {
    const auto entries = platform::folderEntries(folder);
    if (!entries) {
        return;
    }
    for (const std::string& entry : *entries) {
        if (isLeftoverName(entry)) {
            (void)removeAnyway(platform::joinPath(folder, entry));
        }
    }
}

}  // namespace store
