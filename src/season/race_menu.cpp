#include "season/race_menu.h"

#include "platform/files.h"
#include "platform/keys.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "season/champion.h"
#include "season/fatal_error.h"
#include "season/race_history.h"
#include "season/scoring_steps.h"
#include "season/season_page_refresh.h"
#include "season/state_file.h"
#include "simulator/sessions.h"
#include "views/menu_screen.h"

namespace korvant {

namespace {

constexpr int enterKey = platform::keys::enter;
constexpr int escKey = platform::keys::escape;
constexpr int extendedPrefix = platform::keys::extendedPrefix;
constexpr int upArrow = platform::keys::up;
constexpr int downArrow = platform::keys::down;
constexpr int itemCount = 4;

// The key that runs an item, as Enter on it stands for.
int keyOfItem(int item) {
    switch (item) {
        case qualifyingItem:
            return '1';
        case raceItem:
            return '2';
        case scoringItem:
            return '3';
        default:
            return escKey;
    }
}

void drawSelectedNormal(screen::Graphics& gfx, Context& ctx) {
    screen::drawMenuItem(gfx, ctx.state.menuSelection);
}

void setSelection(Context& ctx, int item) {
    ctx.state.menuSelection = static_cast<std::int16_t>(item);
}

// Only "y" and "Y" answer a question with yes.
bool isYes(int key) {
    return key == 'y' || key == 'Y';
}

constexpr std::string_view pressYes = "Press 'y' key if YES";

bool askRetryQualifying(screen::Graphics& gfx) {
    return isYes(screen::showMessageBox(gfx, "Question !!", screen::white,
                                        "Qualification session was unsuccessful !",
                                        "Would you like to try again ?", pressYes));
}

bool askStartRace(screen::Graphics& gfx) {
    return isYes(screen::showMessageBox(gfx, "Question !!", screen::white,
                                        "Qualification session was successful !",
                                        "Would you like to start the Race session ?", pressYes));
}

void warnNotQualified(screen::Graphics& gfx) {
    screen::showMessageBox(
        gfx, "Warning !!", screen::red, "Qualification session was not completed !",
        "You should qualify before the race !!!", "Press any key to return to qualify session");
}

bool askRetryRace(screen::Graphics& gfx) {
    return isYes(screen::showMessageBox(
        gfx, "Question !!", screen::white, "Race session was unsuccessful !",
        "You probably exit the race before the end or results file is incorrect",
        "Would you like to try again ?", pressYes));
}

bool askScoreRace(screen::Graphics& gfx) {
    return isYes(screen::showMessageBox(
        gfx, "Question !!", screen::white, "Race session was successful !",
        "Would you like to generate the Statistics and Standings ?", pressYes));
}

void noticeRaceFirst(screen::Graphics& gfx) {
    screen::showMessageBox(gfx, "Info !!", screen::white,
                           "Standings can't be generate before running the Race !",
                           "Run your Race before generate the Statistics and Standings ?",
                           "Press any key to continue");
}

// The closing notice of a scoring; its last line says where the season's page is now.
void noticeStandingsDone(screen::Graphics& gfx, const std::string& pageLine) {
    screen::showMessageBox(gfx, "Info !!", screen::black, "Standings were sucessfully generated !",
                           "Now you will exit the util and you may watch your results",
                           "Press any key to continue", pageLine);
}

enum class SessionEnd {
    Failed,               // not completed, and the user declined the retry
    Completed,            // completed; its closing box was answered
    CompletedThenClosed,  // completed, and the window was closed at its closing box
};

// Runs a session until it completes or the user declines the retry.
template <typename Session, typename AskRetry>
SessionEnd runWithRetry(screen::Graphics& gfx, Context& ctx, Session session, AskRetry askRetry) {
    for (;;) {
        int status = 1;
        try {
            status = session(gfx, ctx);
        } catch (const simulator::ClosedAfterSession&) {
            return SessionEnd::CompletedThenClosed;
        }
        screen::drawMenuScreen(gfx, ctx.state);
        if (status == 0) {
            return SessionEnd::Completed;
        }
        if (!askRetry(gfx)) {
            return SessionEnd::Failed;
        }
    }
}

// The standings and the closing notice of a completed scoring. The scoring's change already
// holds the next race number with the race in the database, so a window closed on the way
// leaves nothing to be done.
void finishScoring(screen::Graphics& gfx, Context& ctx) {
    showStandingsView(gfx, ctx);
    noticeStandingsDone(gfx, refreshSeasonPage(ctx.state.ownFolder));
    if (ctx.state.raceNumber == ctx.state.raceCount) {
        showSeasonChampion(gfx, ctx, ctx.state.playerName);
    }
    ++ctx.state.raceNumber;
    setSelection(ctx, exitItem);
    screen::drawMenuScreen(gfx, ctx.state);
    ctx.state.stopRequested = true;
}

void handleExtendedKey(screen::Graphics& gfx, Context& ctx, int code) {
    const int selected = ctx.state.menuSelection;
    if (code == upArrow) {
        drawSelectedNormal(gfx, ctx);
        setSelection(ctx, (selected + itemCount - 1) % itemCount);
    } else if (code == downArrow) {
        drawSelectedNormal(gfx, ctx);
        setSelection(ctx, (selected + 1) % itemCount);
    }
    screen::highlightMenuItem(gfx, ctx.state.menuSelection);
}

}  // namespace

void selectMenuItem(screen::Graphics& gfx, Context& ctx, int item) {
    if (ctx.state.menuSelection != item) {
        moveToMenuItem(gfx, ctx, item);
    }
}

void moveToMenuItem(screen::Graphics& gfx, Context& ctx, int item) {
    drawSelectedNormal(gfx, ctx);
    setSelection(ctx, item);
    screen::highlightMenuItem(gfx, item);
}

void runQualifyingChain(screen::Graphics& gfx, Context& ctx) {
    selectMenuItem(gfx, ctx, qualifyingItem);
    const SessionEnd end =
        runWithRetry(gfx, ctx, simulator::runQualifyingSession, askRetryQualifying);
    if (end == SessionEnd::Failed) {
        return;
    }
    const bool gridWritten = computeGridStep(gfx, ctx);
    if (end == SessionEnd::CompletedThenClosed) {
        throw screen::CloseRequested{};  // the grid is written: now the program ends
    }
    if (!gridWritten) {
        return;  // its box said why; the race cannot start from this qualifying
    }
    showQualifyingView(gfx, ctx);
    if (askStartRace(gfx)) {
        runRaceChain(gfx, ctx);
    }
}

void runRaceChain(screen::Graphics& gfx, Context& ctx) {
    selectMenuItem(gfx, ctx, raceItem);
    const std::string report = qualifyingReportName(ctx.state.raceTag);
    const platform::FileAnswer qualified = platform::fileExists(ownFile(ctx.state, report));
    if (qualified.unknown()) {
        screen::showMessageBox(gfx, "Error !!!", screen::red,
                               "The following file could not be examined:", report,
                               reasonLine(qualified.error()), "Press any key to continue");
        moveToMenuItem(gfx, ctx, qualifyingItem);
        return;
    }
    if (qualified.no()) {
        warnNotQualified(gfx);
        moveToMenuItem(gfx, ctx, qualifyingItem);
        return;
    }
    const SessionEnd end = runWithRetry(gfx, ctx, simulator::runRaceSession, askRetryRace);
    if (end == SessionEnd::Failed) {
        return;
    }
    const bool captured = captureRaceStep(gfx, ctx);
    if (end == SessionEnd::CompletedThenClosed) {
        throw screen::CloseRequested{};  // the results are captured: now the program ends
    }
    if (!captured) {
        return;  // its box named the file
    }
    showRaceView(gfx, ctx);
    if (askScoreRace(gfx)) {
        runScoring(gfx, ctx);
    }
}

void runScoring(screen::Graphics& gfx, Context& ctx) {
    selectMenuItem(gfx, ctx, scoringItem);
    const ScoringEnd end = scoreRaceStep(gfx, ctx);
    screen::drawMenuScreen(gfx, ctx.state);
    if (end != ScoringEnd::Scored) {
        // The notice that the race comes first only when there are no results of it: after
        // any other failure (a file another program holds, a full disk) its own box has named
        // the file and the reason, which the notice would contradict.
        if (end == ScoringEnd::RaceNotRun) {
            noticeRaceFirst(gfx);
        }
        moveToMenuItem(gfx, ctx, raceItem);
        return;
    }
    finishScoring(gfx, ctx);
}

void handleMenuKey(screen::Graphics& gfx, Context& ctx, int key) {
    if (key == enterKey) {
        key = keyOfItem(ctx.state.menuSelection);
    }
    switch (key) {
        case extendedPrefix:
            handleExtendedKey(gfx, ctx, gfx.getKey());
            break;
        case escKey:
            selectMenuItem(gfx, ctx, exitItem);
            ctx.state.stopRequested = true;
            break;
        case '1':
            runQualifyingChain(gfx, ctx);
            break;
        case '2':
            runRaceChain(gfx, ctx);
            break;
        case '3':
            runScoring(gfx, ctx);
            break;
        default:
            break;
    }
}

void runMenuLoop(screen::Graphics& gfx, Context& ctx) {
    while (!ctx.state.stopRequested) {
        handleMenuKey(gfx, ctx, gfx.getKey());
    }
}

}  // namespace korvant
