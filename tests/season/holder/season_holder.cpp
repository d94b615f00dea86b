// A korvant for the season lock tests, in a process of its own: it prints its process id on
// the first line of standard output, then runs on the current folder on the headless screen,
// each key the next byte of standard input; the end of input closes the window.
#include <cstdio>

#include "platform/console.h"
#include "platform/file_lock.h"
#include "screen/headless.h"
#include "season/korvant.h"
#include "testkit/fake_clock.h"

namespace {

class StandardInputPresenter : public screen::HeadlessPresenter {
public:
    int waitKey(const screen::Pixels&) override {
        const int key = platform::readKeyByte();
        if (key < 0) {
            throw screen::CloseRequested{};
        }
        return key;
    }
};

}  // namespace

int main() {
    std::printf("%s\n", platform::processIdText().c_str());
    std::fflush(stdout);
    StandardInputPresenter presenter;
    testing_support::FakeClock clock;
    return korvant::runKorvant(presenter, clock);
}
