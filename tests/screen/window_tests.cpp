// The window presenter on SDL's offscreen video driver (no display needed): key presses
// become DOS key bytes, a close request unwinds, and the window can be opened again.
#ifdef KORVANT_TEST_WINDOW

#include "screen/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/environment.h"

namespace screen_tests {
namespace {

void pushKeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class WindowPresenter : public ::testing::Test {
protected:
    void SetUp() override {
        presenter = screen::makeWindowPresenter();
        ASSERT_NE(presenter, nullptr);
        std::string error;
        ASSERT_TRUE(presenter->open(error)) << error;
    }
    void TearDown() override {
        if (presenter) {
            presenter->close();
        }
    }

    std::vector<int> read(int count) {
        std::vector<int> bytes;
        for (int i = 0; i < count; ++i) {
            bytes.push_back(presenter->waitKey(pixels));
        }
        return bytes;
    }

    // Set first and put back last, around the presenter's whole life.
    testing_support::EnvironmentVariable videoDriver{"SDL_VIDEODRIVER", "offscreen"};
    // No GL is needed here; the EGL drivers the offscreen driver would load leak on unload,
    // which the leak checker of the sanitizer build reports.
    testing_support::EnvironmentVariable eglDriver{"SDL_VIDEO_EGL_DRIVER", "none"};
    std::unique_ptr<screen::Presenter> presenter;
    screen::Pixels pixels = screen::Pixels(640 * 480, screen::blue);
};

TEST_F(WindowPresenter, KeysBecomeDosKeyBytes) {
    presenter->present(pixels);
    pushKeyDown(SDLK_UP);
    pushText("a\xc3\xa9Z");               // non-ASCII text gives no byte
    pushKeyDown(SDLK_RETURN, KMOD_LALT);  // Alt+Enter toggles full screen, no byte
    pushKeyDown(SDLK_RETURN);
    pushKeyDown(SDLK_ESCAPE);
    pushKeyDown(SDLK_BACKSPACE);
    pushKeyDown(SDLK_TAB);
    pushKeyDown(SDLK_DOWN);
    pushKeyDown(SDLK_LEFT);
    pushKeyDown(SDLK_RIGHT);
    pushKeyDown(SDLK_F1);
    pushKeyDown(SDLK_F10);
    pushKeyDown(SDLK_DELETE);
    pushKeyDown(SDLK_LSHIFT);  // a modifier alone gives no byte
    pushKeyDown(SDLK_KP_ENTER);
    const std::vector<int> expected = {0,   'H', 'a', 'Z', 13,  27, 8,   9, 0,   'P', 0,
                                       'K', 0,   'M', 0,   ';', 0,  'D', 0, 'S', 13};
    EXPECT_EQ(read(static_cast<int>(expected.size())), expected);
}

TEST_F(WindowPresenter, CloseRequestUnwinds) {
    pushQuit();
    EXPECT_THROW(presenter->waitKey(pixels), screen::CloseRequested);
}

TEST_F(WindowPresenter, OpensANewWindowAfterClose) {
    presenter->close();
    std::string error;
    ASSERT_TRUE(presenter->open(error)) << error;
    pushText("x");
    EXPECT_EQ(read(1), std::vector<int>{'x'});
}

}  // namespace
}  // namespace screen_tests

#endif
