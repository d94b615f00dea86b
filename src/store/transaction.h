#pragma once
// One change of several files with a single commit point, and its recovery at the next start
// after a kill, a closed terminal or a power cut: every file of the change is then either as
// before it or as after it.
//
// A Transaction is first told every file of the change (new contents of files written whole,
// files removed, files moved). commit() then
//   1. writes the intent record (intentRecordName in the record's folder, synced) naming each
//      file of the change and the temporary name of its new contents, and the folders it makes;
//   2. makes those folders and writes each new content whole under its temporary name in its
//      target's folder, synced;
//   3. renames the record to committedRecordName, and syncs its folder: the commit point;
//   4. renames each temporary over its target, removes and moves files, syncing the folders
//      of every rename and removal (both folders of a move);
//   5. removes the record.
// Every step after the commit point can be done again with the same outcome, so recover() at
// a program's start rolls a committed change forward by doing them all again, and takes back
// a change whose record is not committed (its temporaries and empty new folders removed).
//
// The record names files by absolute host path, so members outside the record's folder (the
// car set, the game folder) are possible; recover() follows a record only when every file it
// names lies inside the record's folder or one of the folders the caller allows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_status.h"
#include "platform/files.h"

namespace store {

struct ChangeRecord;

// The record's names in its folder: under the first while the change is being prepared,
// under the second from the commit point on.
constexpr const char* intentRecordName = ".korvant-change";
constexpr const char* committedRecordName = ".korvant-change.done";

// What commit() did.
struct CommitResult {
    platform::FileStatus status;  // success, or the first failure with its reason
    // True once the commit point was passed: the change is then made, wholly, either now or
    // (after a failure of a later step) by recover() at the next start.
    bool committed = false;
    std::string failedPath;  // the file or folder of the failure (a DOS or host path text)
    bool ok() const { return status.ok(); }
};

class Transaction {
public:
    // The record goes to `recordFolder` (a DOS path text, normally the season folder). `label`
    // names the change in recovery's sentence after "The ", e.g. "scoring of race 3".
    Transaction(std::string_view recordFolder, std::string_view label);
    // Not committed: everything prepared is taken back.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    struct WriteOptions {
        bool readOnly = false;      // the new file carries the read-only attribute
        bool overReadOnly = false;  // a read-only file of that name may be replaced
    };
    // The change writes `bytes` as the whole of `path` (in `mode`, as NewFile does).
    void write(std::string_view path, std::string_view bytes, platform::FileMode mode,
               WriteOptions options);
    void write(std::string_view path, std::string_view bytes, platform::FileMode mode) {
        write(path, bytes, mode, WriteOptions{});
    }
    // The change removes `path`; a file that is not there is no failure. A read-only file is
    // refused before the commit point unless `overReadOnly` is given.
    void remove(std::string_view path, bool overReadOnly = false);
    // The change moves `from` (which must be there) to `to` (which must not), making the
    // folders of `to` that are missing.
    void move(std::string_view from, std::string_view to);

    // Does the change (steps 1 to 5 above). A failure before the commit point leaves every
    // file as it was and nothing behind; a failure after it leaves the record for recover().
    CommitResult commit();

private:
    enum class Kind { Write, Remove, Move };
    struct Step {
        Kind kind;
        std::string target;  // absolute host path (the source of a move)
        std::string other;   // a write's temporary, a move's destination
        std::string bytes;   // a write's new contents
        platform::FileMode mode = platform::FileMode::Binary;
        WriteOptions options;
    };
    std::string recordFolder_;
    std::string label_;
    std::vector<Step> steps_;
    std::vector<std::string> newFolders_;  // made by this change, parents first
    // The record of the change: its new folders, then its steps.
    ChangeRecord record() const;
    bool recordWritten_ = false;
    bool committed_ = false;
    CommitResult check();
    CommitResult noteNewFolders(const std::string& folder);
    CommitResult prepare();
    static platform::FileStatus stage(const Step& step);
    void takeBack();
};

// The absolute host path a record names a file by (CommitResult::failedPath is one): a DOS
// path text resolved, against the current folder when relative.
std::string absolutePath(std::string_view path);

// What recover() found and did.
struct Recovery {
    enum class Outcome {
        Nothing,    // no unfinished change
        Completed,  // a committed change was rolled forward
        TakenBack,  // a change stopped before its commit point was taken back
        Refused,    // a record naming files outside the allowed folders was left alone
        Failed,     // the change could not be finished or taken back; the record stays
    };
    Outcome outcome = Outcome::Nothing;
    // One sentence for a box ("The scoring of race 3 was interrupted; it has now been
    // completed."); empty for Nothing.
    std::string sentence;
    platform::FileStatus status;  // for Failed: the failure
    std::string failedPath;       // for Failed: its file; for Refused: the record
};

// True when a record of an unfinished change is in the folder, or the folder cannot be listed.
// Read-only, and asks nothing of a file: a start with nothing to recover costs one listing.
bool hasUnfinishedChange(std::string_view recordFolder);

// Finishes or takes back the unfinished change whose record is in `recordFolder`, then removes
// the writers' leftovers (see removeLeftovers) from that folder. Files outside that folder are
// followed only inside `outsideFolders` (DOS path texts). For the one program that owns the
// folder, at its start.
Recovery recover(std::string_view recordFolder,
                 const std::vector<std::string>& outsideFolders = {});

// Removes the temporary files this program's writers leave when killed (".NAME.PID-N.new",
// ".NAME.PID-N.old") from one folder; never another name. recover() does it for its folder.
void removeLeftovers(std::string_view folder);
// True for such a temporary name.
bool isLeftoverName(std::string_view name);

}  // namespace store
