// drivers2.txt as the input: the player's name is read from it, its ratings are varied for a
// race and put back after it, and every line goes through the line readers directly. The
// variation changes only the rating fields of a line; the restore gives back the roster byte
// for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/simulator_setup.h"
#include "platform/clock.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "screen/headless.h"
#include "simulator/game_changes.h"
#include "simulator/roster.h"
#include "simulator/strength.h"
#include "support/scratch_folder.h"

namespace {

// Time stands still during a run and a pause returns at once, so no input waits on the real clock.
class FixedClock : public platform::Clock {
public:
    explicit FixedClock(std::int64_t now) : now_(now) {}
    std::int64_t seconds() override { return now_; }
    void pause(int) override {}

private:
    std::int64_t now_;
};

// Columns count from 0, and each field covers its position up to, but not including, position plus
// width.
bool isRatingColumn(std::size_t column) {
    for (std::size_t position : formats::roster::ratingPositions) {
        if (column >= position && column < position + formats::roster::ratingWidth) {
            return true;
        }
    }
    return false;
}

// Varies one line with every percentage and checks that only rating fields change.
void varyLineEveryWay(std::string_view line) {
    for (int percentage = -5; percentage <= 5; ++percentage) {
        // Each percentage starts from a fresh copy of the line, so the changes of one round never
        // add to those of the next.
        std::string varied(line);
        simulator::varyRatingLine(varied, percentage);
        // The length is checked first because the loop below indexes both strings up to the length
        // of the original.
        fuzzing::require(varied.size() == line.size(), "a varied line keeps its length");
        for (std::size_t i = 0; i < line.size(); ++i) {
            fuzzing::require(varied[i] == line[i] || isRatingColumn(i),
                             "only the rating fields of a line change");
        }
    }
    fuzzing::require(formats::roster::driverName(line).size() <= formats::roster::nameLimit,
                     "a driver name holds at most 29 characters");
    static_cast<void>(formats::roster::carNumber(line));
}

// Each line is passed on with its line feed, and a last line without one runs to the end of the
// text: "ab\ncd" gives "ab\n" and "cd". Since end is always past start, the loop finishes.
void readEveryLine(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        varyLineEveryWay(text.substr(start, end - start));
        start = end;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view roster = fuzzing::asText(data, size);
    readEveryLine(roster);

    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile("cars/drivers2.txt", roster);
    screen::HeadlessPresenter presenter;
    presenter.pushKeys("\r\r\r\r");
    screen::Graphics graphics(presenter);
    // The time comes from the input's length, so the same input gets the same clock on every run:
    // 10 bytes give 79190 seconds. The cast comes before the product, which is therefore worked
    // out in 64 bits.
    FixedClock clock(static_cast<std::int64_t>(size) * 7919);
    korvant::Context ctx(clock);
    // These paths use backslashes while the scratch helpers use forward slashes; both must lead to
    // the same file, or the checks below would look at the wrong one.
    ctx.state.carSetFolder = "cars\\";
    ctx.state.rosterPath = "cars\\drivers2.txt";
    graphics.start();
    try {
        simulator::readPlayerName(ctx);
        fuzzing::require(ctx.state.playerName.size() <= formats::roster::nameLimit,
                         "the player's name holds at most 29 characters");
        {
            // The inner block ends this change before the restore opens its own. putBack ends with
            // it too, and the restore is not handed it.
            simulator::GameChange change(ctx.state, "fuzzed roster's variation");
            formats::SessionRecord putBack;
            simulator::varyDriverStrengths(graphics, ctx, change.transaction(), putBack);
            fuzzing::require(change.commit().ok(), "the variation is committed");
        }
        // The backup can be compared only here, after the commit that leaves it in place and
        // before the restore, after which it must be gone.
        fuzzing::require(fuzzing::readScratchFile("cars/drivers2.rnd") == roster,
                         "the backup holds the roster as it was");
        fuzzing::require(fuzzing::scratchFileExists("cars/drivers2.txt"),
                         "a varied roster is written");
        {
            simulator::GameChange change(ctx.state, "fuzzed roster's restore");
            simulator::restoreDriverStrengths(graphics, ctx, change.transaction());
            fuzzing::require(change.commit().ok(), "the restore is committed");
        }
    } catch (const screen::KeyScriptExhausted&) {
        fuzzing::require(false, "no message box is shown for a roster that can be read");
    }
    fuzzing::require(fuzzing::readScratchFile("cars/drivers2.txt") == roster,
                     "vary and restore give back the roster byte for byte");
    fuzzing::require(!fuzzing::scratchFileExists("cars/drivers2.rnd"), "the backup is gone");
    return 0;
}
