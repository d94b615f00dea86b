#pragma once
// A started headless screen for one test, with a presenter that keeps a copy of the screen
// each time a key is awaited (what the user saw at that moment).
#include <gtest/gtest.h>

#include <vector>

#include "screen/graphics.h"
#include "screen/headless.h"

namespace screen_tests {

class SnapshotPresenter : public screen::HeadlessPresenter {
public:
    int waitKey(const screen::Pixels& pixels) override {
        shots.push_back(pixels);
        return HeadlessPresenter::waitKey(pixels);
    }

    std::vector<screen::Pixels> shots;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.start();
        viewer.start();
    }

    // The screen as it was shown at the n-th awaited key, for the screen probes.
    const screen::Graphics& shot(std::size_t n) {
        const screen::Pixels& pixels = presenter.shots.at(n);
        viewer.putImage(0, 0, screen::Image{screen::screenWidth, screen::screenHeight, pixels});
        return viewer;
    }

    SnapshotPresenter presenter;
    screen::Graphics g{presenter};

private:
    screen::HeadlessPresenter viewerPresenter;
    screen::Graphics viewer{viewerPresenter};
};

}  // namespace screen_tests
