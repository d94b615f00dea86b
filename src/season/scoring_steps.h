#pragma once
// The scoring's steps of the race menu: each runs a scoring rule on the run's records and files
// and turns its answer into the message box the user sees, and each report view is given what
// it shows.
#include <string_view>

#include "records/context.h"
#include "scoring/qualifying_grid.h"
#include "scoring/race_capture.h"
#include "scoring/standings.h"
#include "screen/graphics.h"

namespace korvant {

// After a successful qualifying session: loads the driver table, checks that both qualifying
// files hold the same kind of value (speeds or lap times), reads them and computes the grid. False
// (after the box that says why) when there is no usable grid.
bool computeGridStep(screen::Graphics& gfx, Context& ctx);
// The grid of the last computation.
void showQualifyingView(screen::Graphics& gfx, Context& ctx);

// After a successful race session: the simulator's results captured into the own NNrace.stn.
// False after the box that names the file that could not be read or written.
bool captureRaceStep(screen::Graphics& gfx, Context& ctx);
// The captured NNrace.stn.
void showRaceView(screen::Graphics& gfx, Context& ctx);

// How the scoring of a race ended.
enum class ScoringEnd {
    Scored,
    RaceNotRun,  // the captured results are missing or hold none: the race comes first
    Failed,      // another file failed (the season's rules, korvant.pts, the standings)
};

// Scores the captured race and makes it one change of the season: the season as it is kept in
// history\NN\ for an undo, the new korvant.pts and NNstand.stn and the next race number in
// korvant.ini, all or none of them. Scored once done (ctx.drivers then holds the standings; the
// race number in ctx.state is the scored race's until the caller moves it on); otherwise after
// the box that says what failed (every file is then kept as it was).
ScoringEnd scoreRaceStep(screen::Graphics& gfx, Context& ctx);
// The NNstand.stn just written.
void showStandingsView(screen::Graphics& gfx, Context& ctx);

// The box of the simulator's qualifying results (NNqual.stn) when they could not be read: no
// grid is computed from what was read of them.
void showUnreadableQualifying(screen::Graphics& gfx, std::string_view path, int error);
// The boxes of the scoring's failures, as the steps above show them (none for a success).
void showGridFailure(screen::Graphics& gfx, Context& ctx, scoring::GridStatus status);
void showCaptureFailure(screen::Graphics& gfx, Context& ctx, scoring::CaptureStatus status,
                        std::string_view simResultsPath);
void showScoringFailure(screen::Graphics& gfx, Context& ctx, scoring::ScoringResult result);

}  // namespace korvant
