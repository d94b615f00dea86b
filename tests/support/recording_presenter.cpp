/*
 * Keeps the screens a program waits on and turns their pixels back into text, so that tests
 * compare what was really drawn. waitKey fills the screens list, and boxes and prompts decode it
 * afterwards through ScreenCopy and the row probes. messageBox builds the expected value by the
 * same conventions as readMessageBox, which lets the two be compared with ==.
 */
#include "support/recording_presenter.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "platform/paths.h"
#include "support/screen_probe.h"

namespace testing_support {

namespace {

// Rows of a message box in the default font: the title, then one line every 12 pixels.
constexpr int boxTop = 200;
// With the title at row 200, the four lines are read at rows 212, 224, 236 and 248.
constexpr int boxLineStep = 12;
constexpr int promptRow = 150;

const char* colourName(int colour) {
    switch (colour) {
        case -1:
            return "none";
        case screen::black:
            return "black";
        case screen::red:
            return "red";
        case screen::white:
            return "white";
        default:
            return "another colour";
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const MessageBoxText& box) {
    out << "{title \"" << box.title << "\"";
    for (std::size_t k = 0; k < box.lines.size(); ++k) {
        out << ", line " << k + 1 << " \"" << box.lines[k] << "\"";
        if (k == 1) {
            out << " in " << colourName(box.line2Colour) << " (" << box.line2Colour << ")";
        }
    }
    return out << ", prompt \"" << box.prompt << "\"}";
}

MessageBoxText messageBox(std::string title, int colour, std::string line1, std::string line2,
                          std::string line3, std::string line4) {
    MessageBoxText box;
    box.title = std::move(title);
    // An empty line has no pixels to read a colour from, so it gets -1 whatever colour was passed.
    // For other lines the colour must be black, red or white to match a box read back, as
    // readMessageBox tries no others.
    box.line2Colour = line2.empty() ? -1 : colour == 0 ? screen::black : colour;
    // The box shows every path in the host's form.
    box.lines = {platform::withHostSeparators(line1), platform::withHostSeparators(line2),
                 platform::withHostSeparators(line3), platform::withHostSeparators(line4)};
    return box;
}

MessageBoxText readMessageBox(const screen::Pixels& pixels) {
    const ScreenCopy copy(pixels);
    const screen::Graphics& g = copy.graphics();
    MessageBoxText box;
    // Text in a colour other than the one probed reads as empty. A screen without blue text on
    // this row therefore gets an empty title, by which boxes() tells that it shows no box.
    box.title = findTextRow(g, boxTop, screen::blue);
    for (std::size_t k = 0; k < box.lines.size(); ++k) {
        const int y = boxTop + static_cast<int>(k + 1) * boxLineStep;
        box.lines[k] = findTextRow(g, y, screen::black);
        if (k != 1) {
            continue;
        }
        if (!box.lines[k].empty()) {
            box.line2Colour = screen::black;
            continue;
        }
        for (int colour : {screen::red, screen::white}) {
            const std::string text = findTextRow(g, y, colour);
            if (!text.empty()) {
                box.lines[k] = text;
                box.line2Colour = colour;
                break;
            }
        }
    }
    box.prompt = findTextRow(g, promptRow, screen::yellow);
    return box;
}

int RecordingPresenter::waitKey(const screen::Pixels& pixels) {
    // The hook runs before the screen is stored, so during the call screens.size() is the number
    // of the key being awaited, counted from 0.
    if (onKey) {
        onKey();
    }
    // Storing comes before both throws, so the screen at which the program is closed or fails is
    // also recorded.
    screens.push_back(pixels);
    // The list already holds the current screen, hence the + 1: closeAtKey(0) throws on the first
    // call, when the size is 1. If both events are set for the same key, the close request wins.
    if (closeAt_ && screens.size() == *closeAt_ + 1) {
        throw screen::CloseRequested{};
    }
    if (failAt_ && screens.size() == *failAt_ + 1) {
        throw std::runtime_error(failure_);
    }
    return HeadlessPresenter::waitKey(pixels);
}

std::vector<MessageBoxText> RecordingPresenter::boxes() const {
    std::vector<MessageBoxText> boxes;
    for (const screen::Pixels& pixels : screens) {
        MessageBoxText box = readMessageBox(pixels);
        if (!box.title.empty()) {
            boxes.push_back(std::move(box));
        }
    }
    return boxes;
}

std::vector<std::string> RecordingPresenter::prompts() const {
    std::vector<std::string> prompts;
    std::string previous;
    for (const screen::Pixels& pixels : screens) {
        // The temporary ScreenCopy lives until the end of this statement, long enough because
        // findTextRow returns its own string.
        const std::string prompt =
            findTextRow(ScreenCopy(pixels).graphics(), promptRow, screen::yellow);
        if (!prompt.empty() && prompt != previous) {
            prompts.push_back(prompt);
        }
        // Updated for blank prompts too, so a prompt counts again once a screen without it has
        // come between: the screens A, A, none, A give A, A.
        previous = prompt;
    }
    return prompts;
}

// presenter_ is declared before graphics_, so it exists before graphics_ is given it and outlives
// it. Keep that member order.
ScreenCopy::ScreenCopy(const screen::Pixels& pixels) : graphics_(presenter_) {
    graphics_.start();
    graphics_.putImage(0, 0, screen::Image{screen::screenWidth, screen::screenHeight, pixels});
}

}  // namespace testing_support
