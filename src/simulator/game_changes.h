#pragma once
// The changes korvant makes in the game folder (the options patch and the varied roster of a
// session, the car-set refresh), each one transaction recorded in the game folder, and their
// recovery at korvant's start. A session's patch and variation stay on disk while the
// simulator runs; the session's put-back record beside them says what they were before, so
// that a session killed while the simulator ran is put back at the next start.
#include <string>
#include <string_view>

#include "formats/session_record.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "store/transaction.h"

namespace simulator {

// The put-back record's name in the game folder.
constexpr const char* sessionRecordName = ".korvant-session";

// The game folder (with its trailing separator) and the put-back record in it.
std::string gameFolder(const korvant::SeasonState& state);
std::string sessionRecordPath(const korvant::SeasonState& state);

// A change of the game folder, its record there.
class GameChange {
public:
    GameChange(const korvant::SeasonState& state, std::string_view label);
    store::Transaction& transaction() { return change_; }
    bool empty() const { return empty_; }
    void write(std::string_view path, std::string_view bytes, platform::FileMode mode,
               store::Transaction::WriteOptions options = {});
    void remove(std::string_view path, bool overReadOnly = false);
    // Commits the change. A failure after the commit point is completed at once by recovery,
    // and counts as done when that succeeds. The failure that remains, with its file.
    store::CommitResult commit();

private:
    std::string folder_;
    store::Transaction change_;
    bool empty_ = true;
};

// What putting back an interrupted session did.
struct PutBack {
    enum class Outcome { Nothing, PutBack, Refused, Failed };
    Outcome outcome = Outcome::Nothing;
    std::string sentence;  // for a box; empty for Nothing
    platform::FileStatus status;
    std::string failedPath;
};

// Puts back what the put-back record of the game folder names (the options block, the roster
// and its backup as they were before the session), and removes the record, in one change. A
// record that names other files than the installation's options file, roster and backup is
// refused and left as it is.
PutBack putBackInterruptedSession(const korvant::SeasonState& state);

// At korvant's start, once the installation's paths are known: finishes or takes back an
// unfinished change of the game folder, removes the writers' leftovers from the car set, and
// puts back an interrupted session; each is told in a box. A change that cannot be finished,
// taken back or put back ends the program after its box.
void recoverGameFiles(screen::Graphics& gfx, const korvant::Context& ctx);

// The box of a failure on the options file: `what`, the file and the system's reason.
void reportOptionsProblem(screen::Graphics& gfx, std::string_view what,
                          std::string_view optionsPath, int error);

// A change of a session's files that could not be made, in the box of the file it failed on:
// the roster's box (with `rosterWhat`) for a file of the car set or a change without the
// options file, else the options' box.
void reportGameChangeProblem(screen::Graphics& gfx, const korvant::SeasonState& state,
                             const store::CommitResult& result, bool optionsInChange,
                             std::string_view optionsWhat, std::string_view rosterWhat);

// Shows a recovery's sentence in a box, split after its "; " over two lines.
void showRecoveryBox(screen::Graphics& gfx, std::string_view title, int colour,
                     std::string_view sentence);

}  // namespace simulator
