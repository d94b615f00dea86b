/*
 * Builds the text and binary data the scoring tests feed in, and runs the scoring's rules with the
 * boxes their failures show. The constructor starts the screen and sets the state for the
 * temporary folder, which write, read and exists then work below. tryEveryFault first lets an
 * attempt run without a fault to count its file calls, then repeats it with one call failing at a
 * time; computeGrid, capture and score turn a detailed status into a plain success or failure.
 */
#include "scoring_fixture.h"

#include <algorithm>
#include <cstdio>

#include "platform/fault_seam.h"
#include "season/scoring_steps.h"
#include "support/fault_sweep.h"
#include "support/record_lines.h"
#include "testkit/scoring_season.h"

namespace scoring_test {
std::string placed(std::string line, std::size_t column, std::string_view text) {
    testing_support::putAt(line, column, text);
    return line;
}

std::string resultLine(int finish, int car, int start, std::string_view name, int lcompl,
                       int lled) {
    std::string line = placed(" " + std::to_string(finish), 5, "#" + std::to_string(car));
    line = placed(line, 9, std::to_string(start));
    line = placed(line, 20, name);
    line = placed(line, 54, std::to_string(lcompl));
    return placed(line, 60, std::to_string(lled)) + "  Running\n";
}

std::string racesaveBytes(const std::vector<unsigned>& lapTimes, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    for (std::size_t i = 0; i < lapTimes.size(); ++i) {
        // The low byte goes first: 0x1234 as the second lap time puts 0x34 at 821 + 81 = 902 and
        // 0x12 at 903, over the pattern. Both bytes must lie within size; the default 4500 bytes
        // hold up to 46 times.
        const std::size_t offset = 821 + 81 * i;
        bytes[offset] = static_cast<char>(lapTimes[i] & 0xFF);
        bytes[offset + 1] = static_cast<char>((lapTimes[i] >> 8) & 0xFF);
    }
    return bytes;
}

ScoringTest::ScoringTest() {
    graphics.start();
    ctx.state = testing_support::scoringSeason(temp.path().string());
}

void ScoringTest::write(std::string_view relative, std::string_view bytes) const {
    testing_support::writeFile(temp / relative, bytes);
}

std::string ScoringTest::read(std::string_view relative) const {
    return testing_support::readFile(temp / relative);
}

bool ScoringTest::exists(std::string_view relative) const {
    return std::filesystem::exists(temp / relative);
}

std::vector<std::string> ScoringTest::ownFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // The iteration order of a folder is unspecified, so the names are sorted for comparison with
    // a fixed list; subfolders such as track are left out above.
    std::sort(names.begin(), names.end());
    return names;
}

void ScoringTest::tryEveryFault(const std::function<void()>& prepare,
                                const std::function<bool()>& attempt,
                                const std::function<void(bool succeeded)>& check,
                                const std::vector<platform::FileCall>& kinds, bool reasonShown) {
    prepare();
    bool succeeded = false;
    const std::vector<testing_support::FaultStep> steps =
        testing_support::faultSteps([&] { succeeded = attempt(); }, kinds);
    // Without a clean first run the calls counted mean nothing, so the sweep stops here.
    ASSERT_TRUE(succeeded);
    check(true);
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        prepare();
        // A run that shows no box leaves its key for the next one, so a key is added when none is
        // waiting.
        if (presenter.pendingKeys() == 0) {
            presenter.pushKeys(" ");
        }
        const std::size_t boxesBefore = presenter.boxes().size();
        EXPECT_TRUE(testing_support::runWithFault(step, [&] { succeeded = attempt(); }));
        if (!succeeded) {
            EXPECT_EQ(presenter.boxes().size(), boxesBefore + 1);
        }
        // The count check above does not stop the test, so the test for an empty list guards
        // back().
        if (!succeeded && reasonShown && !presenter.boxes().empty()) {
            EXPECT_EQ(presenter.boxes().back().lines[2].rfind("Reason: Input/output error", 0), 0u)
                << presenter.boxes().back();
        }
        check(succeeded);
    }
    // A sweep over too few calls would pass without testing much.
    EXPECT_GT(steps.size(), 3u);
}

bool ScoringTest::computeGrid(bool playerFound) {
    const scoring::GridStatus status =
        scoring::computeQualifyingGrid(ctx.state, ctx.drivers, ctx.qualifyingOrder, playerFound);
    korvant::showGridFailure(graphics, ctx, status);
    return status == scoring::GridStatus::Computed;
}

bool ScoringTest::capture(std::string_view simResultsPath) {
    const scoring::CaptureStatus status = scoring::captureRaceResults(ctx.state, simResultsPath);
    korvant::showCaptureFailure(graphics, ctx, status, simResultsPath);
    return status == scoring::CaptureStatus::Stored;
}

int ScoringTest::score() {
    const scoring::ScoringResult result = scoring::scoreRaceFiles(ctx.state, ctx.drivers);
    korvant::showScoringFailure(graphics, ctx, result);
    return result.status == scoring::ScoringStatus::Scored ? 0 : 1;
}

}  // namespace scoring_test
