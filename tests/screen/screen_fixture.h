#pragma once
// A started headless screen for one test, with the recording presenter that keeps a copy of
// the screen each time a key is awaited (what the user saw at that moment).
#include <gtest/gtest.h>

#include <vector>

#include "screen/graphics.h"
#include "screen/headless.h"
#include "support/recording_presenter.h"

namespace screen_tests {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.start();
        viewer.start();
    }

    // The screen as it was shown at the n-th awaited key, for the screen probes.
    const screen::Graphics& shot(std::size_t n) {
        const screen::Pixels& pixels = presenter.screens.at(n);
        viewer.putImage(0, 0, screen::Image{screen::screenWidth, screen::screenHeight, pixels});
        return viewer;
    }

    testing_support::RecordingPresenter presenter;
    screen::Graphics g{presenter};

private:
    screen::HeadlessPresenter viewerPresenter;
    screen::Graphics viewer{viewerPresenter};
};

}  // namespace screen_tests
