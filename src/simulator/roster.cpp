#include "simulator/roster.h"

#include <string>

#include "platform/files.h"
#include "records/roster_layout.h"

namespace simulator {

void readPlayerName(korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    state.playerName.clear();
    platform::File file = platform::File::open(state.carSetFolder + "drivers2.txt",
                                               platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return;
    }
    std::string line;
    for (int number = 1; number <= roster::playerLineNumber; ++number) {
        if (!file.readLine(line, korvant::lineBufferSize)) {
            return;
        }
    }
    state.playerName = roster::driverName(line);
}

}  // namespace simulator
