#include "carset_tool/roster_question.h"

#include <cstdio>

#include "carset_tool/roster_patch.h"
#include "platform/console.h"

namespace mforge {

bool askAndPatchRoster() {
    std::printf(
        "\nDo you want to modify 'drivers2.txt' file with values from 'm-forge.ini' (y/n)?");
    std::fflush(stdout);
    for (;;) {
        const int key = platform::readKeyByte();
        if (key == 'y' || key == 'Y') {
            return patchRosterLine();
        }
        if (key == 'n' || key == 'N' || key == -1) {
            return true;
        }
    }
}

}  // namespace mforge
