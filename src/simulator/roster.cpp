#include "simulator/roster.h"

#include <string>

#include "formats/fields.h"
#include "platform/files.h"
#include "records/roster_layout.h"

namespace simulator {

void readPlayerName(korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    state.playerName.clear();
    platform::File file = platform::File::open(state.carSetFolder + roster::fileName,
                                               platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return;
    }
    std::string line;
    if (formats::skipLines(file, roster::playerLineNumber, korvant::lineBufferSize, &line) <
        roster::playerLineNumber) {
        return;
    }
    state.playerName = roster::driverName(line);
}

}  // namespace simulator
