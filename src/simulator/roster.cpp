/*
 * Takes the player's name from the car set's roster into the season state, replacing the earlier
 * one.
 */
#include "simulator/roster.h"

#include <string>

#include "formats/simulator_setup.h"
#include "formats/text_lines.h"

namespace simulator {

void readPlayerName(korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    // No separator is added here, so carSetFolder must already end in one.
    const formats::TextLines lines =
        formats::readTextLines(state.carSetFolder + formats::roster::fileName,
                               korvant::lineBufferSize, formats::roster::playerLineNumber);
    state.playerName = formats::roster::playerName(lines.lines);
}

}  // namespace simulator
