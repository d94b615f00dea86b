#pragma once
// A headless presenter that keeps the screen of every key it was asked for, can play the user
// closing the window or a failure inside the program at a given key, and reads the message
// boxes and input prompts off those screens.
#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "screen/graphics.h"
#include "screen/headless.h"

namespace testing_support {

// What a screen shows of a message box (its title and its four lines, line 2 in whichever
// colour it has) and of an input box (its prompt).
struct MessageBoxText {
    std::string title;
    std::array<std::string, 4> lines;
    int line2Colour = -1;  // -1 when line 2 is empty
    std::string prompt;

    bool operator==(const MessageBoxText&) const = default;
};

// The box on one line, for a test's failure message: its title, its four lines (line 2 with
// its colour) and its prompt.
std::ostream& operator<<(std::ostream& out, const MessageBoxText& box);

// The box showMessageBox(title, colour, line1, ...) draws, as readMessageBox reads it: line 2
// in `colour` (0 meaning black), no colour when line 2 is empty, no prompt, every path in the
// host's form.
MessageBoxText messageBox(std::string title, int colour, std::string line1, std::string line2,
                          std::string line3, std::string line4 = "");

// Reads a message box and an input prompt off a screen.
MessageBoxText readMessageBox(const screen::Pixels& pixels);

class RecordingPresenter : public screen::HeadlessPresenter {
public:
    int waitKey(const screen::Pixels& pixels) override;

    // The window is closed when key number `index` (counted from 0) is awaited.
    void closeAtKey(std::size_t index) { closeAt_ = index; }
    // A std::runtime_error with `what` is thrown when key number `index` is awaited.
    void failAtKey(std::size_t index, std::string what) {
        failAt_ = index;
        failure_ = std::move(what);
    }

    // The message boxes shown, one entry per key awaited by a box.
    std::vector<MessageBoxText> boxes() const;
    // The prompts of the input boxes shown (each box once).
    std::vector<std::string> prompts() const;

    std::vector<screen::Pixels> screens;  // the screen at each key awaited, in order
    std::function<void()> onKey;          // called each time a key is awaited, when set

private:
    std::optional<std::size_t> closeAt_;
    std::optional<std::size_t> failAt_;
    std::string failure_;
};

// A screen copy as a Graphics, for the screen probes.
class ScreenCopy {
public:
    explicit ScreenCopy(const screen::Pixels& pixels);
    const screen::Graphics& graphics() const { return graphics_; }
    int pixel(int x, int y) const { return graphics_.pixel(x, y); }

private:
    screen::HeadlessPresenter presenter_;
    screen::Graphics graphics_;
};

}  // namespace testing_support
