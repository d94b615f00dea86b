#pragma once
// The race menu loop: one key at a time until the loop is asked to stop. Enter stands for the
// selected item's key, the arrows move the selection with wrap-around, ESC ends the program.
#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

constexpr int qualifyingItem = 0;
constexpr int raceItem = 1;
constexpr int scoringItem = 2;
constexpr int exitItem = 3;

// Selects item k: when it is not selected yet, the old item gets its normal look and k its
// selected look.
void selectMenuItem(screen::Graphics& gfx, Context& ctx, int item);
// The same without the test: the old item is redrawn even when it is k.
void moveToMenuItem(screen::Graphics& gfx, Context& ctx, int item);

// The three chains of one race. Qualifying: the session (with its retry question), the grid
// and its view, then the offer to go on with the race. Race: refused until the race has been
// qualified; the session, the capture and its view, then the offer to score. Scoring: points,
// database and standings, their view, and the season moves on to the next race (the loop
// then stops).
void runQualifyingChain(screen::Graphics& gfx, Context& ctx);
void runRaceChain(screen::Graphics& gfx, Context& ctx);
void runScoring(screen::Graphics& gfx, Context& ctx);

// Acts on one key byte read at the menu (reading the second byte of an extended key).
void handleMenuKey(screen::Graphics& gfx, Context& ctx, int key);

// Reads and handles keys until stopRequested is set.
void runMenuLoop(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
