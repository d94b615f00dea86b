// The SDL2 window presenter. The screen is streamed into a 640 x 480 texture and drawn at the
// largest whole factor that fits the window (or scaled down, aspect kept, when even 1x does
// not fit), letterboxed in black. Key presses become DOS key bytes, queued so that an
// extended key is read as 0 and then its scan code.
#include "screen/window.h"

#ifdef KORVANT_HAVE_SDL2

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "screen/window_host.h"

#endif

namespace screen {

#ifndef KORVANT_HAVE_SDL2

std::unique_ptr<Presenter> makeWindowPresenter() {
    return nullptr;
}

#else

namespace {

// The window's look that outlives the window: shutting graphics down for a simulator session
// and starting them again brings the window back as the player left it.
struct Placement {
    bool known = false;
    int x = 0;  // as a new window is asked for it (see rememberWindowedPlace)
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

// The scan code of an extended key, or 0 when the key has none.
int extendedScanCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return platform::keys::up;
        case SDLK_DOWN:
            return platform::keys::down;
        case SDLK_LEFT:
            return platform::keys::left;
        case SDLK_RIGHT:
            return platform::keys::right;
        case SDLK_HOME:
            return platform::keys::home;
        case SDLK_END:
            return platform::keys::end;
        case SDLK_PAGEUP:
            return platform::keys::pageUp;
        case SDLK_PAGEDOWN:
            return platform::keys::pageDown;
        case SDLK_INSERT:
            return platform::keys::insert;
        case SDLK_DELETE:
            return platform::keys::del;
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return platform::keys::f1 + static_cast<int>(key - SDLK_F1);
    }
    return 0;
}

// The byte of a control key that arrives without text input, or 0.
int controlByte(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return platform::keys::enter;
        case SDLK_ESCAPE:
            return platform::keys::escape;
        case SDLK_BACKSPACE:
            return platform::keys::backspace;
        case SDLK_TAB:
            return platform::keys::tab;
        default:
            return 0;
    }
}

// Where the 640 x 480 picture goes in an output of the given size.
SDL_Rect pictureRect(int outputWidth, int outputHeight) {
    const int factor = std::min(outputWidth / screenWidth, outputHeight / screenHeight);
    int width = screenWidth * factor;
    int height = screenHeight * factor;
    if (factor < 1) {
        // Smaller than the picture: scale down with the aspect kept.
        width = std::min(outputWidth, outputHeight * screenWidth / screenHeight);
        height = std::min(outputHeight, outputWidth * screenHeight / screenWidth);
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, std::max(width, 1),
            std::max(height, 1)};
}

class WindowPresenter : public Presenter {
public:
    // This class's own close (no override can run in a destructor).
    ~WindowPresenter() override { WindowPresenter::close(); }

    bool open(std::string& error) override;
    void close() override;
    void present(const Pixels& pixels) override;
    int waitKey(const Pixels& pixels) override;

private:
    static bool onlyInvisibleVideo();
    bool createWindow(std::string& error);
    void keepPlacement();
    void rememberWindowedPlace();
    int windowFactor() const;
    void handleEvent(const SDL_Event& event, const Pixels& pixels);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void toggleFullScreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool videoStarted_ = false;
    std::vector<std::uint32_t> argb_;
    std::deque<int> keys_;
    Placement placement_;
};

bool WindowPresenter::open(std::string& error) {
    close();
    // The program has its own main, not SDL's.
    SDL_SetMainReady();
    // Ctrl+C and termination signals keep their usual meaning: the program installs no
    // signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(windowHost().noDesktop) + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    if (onlyInvisibleVideo()) {
        error = std::string(windowHost().noDesktop) + "No available video device";
        close();
        return false;
    }
    if (!createWindow(error)) {
        close();
        return false;
    }
    SDL_StartTextInput();
    keys_.clear();
    return true;
}

// Without a display SDL falls back to a driver that shows nothing, where the program would
// wait for keys nobody can press; that counts as no display unless SDL_VIDEODRIVER asks for it.
bool WindowPresenter::onlyInvisibleVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return true;
    }
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") {
        return false;
    }
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return wanted == nullptr || std::string(wanted).find(name) == std::string::npos;
}

// The largest whole multiple of 640 x 480 that fits the desktop's usable area, at least 1.
int WindowPresenter::windowFactor() const {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / screenWidth, usable.h / screenHeight));
}

bool WindowPresenter::createWindow(std::string& error) {
    const int factor = windowFactor();
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = screenWidth * factor;
    int height = screenHeight * factor;
    if (placement_.known) {
        x = placement_.x;
        y = placement_.y;
        width = placement_.width;
        height = placement_.height;
    }
    window_ = SDL_CreateWindow("Korvant", x, y, width, height, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error = windowHost().windowFailureMeansNoDesktop
                    ? std::string(windowHost().noDesktop) + SDL_GetError()
                    : std::string(SDL_GetError());
        return false;
    }
    if (placement_.fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_SetWindowMinimumSize(window_, screenWidth / 2, screenHeight / 2);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screenWidth, screenHeight);
    if (texture_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void WindowPresenter::close() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        keepPlacement();
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    keys_.clear();
}

void WindowPresenter::present(const Pixels& pixels) {
    if (renderer_ == nullptr || texture_ == nullptr) {
        return;
    }
    argb_.resize(std::size_t{screenWidth} * screenHeight);
    for (std::size_t i = 0; i < argb_.size(); ++i) {
        const std::uint8_t index = i < pixels.size() ? pixels[i] : 0;
        argb_[i] = 0xFF000000u | egaPalette[index & 0x0F];
    }
    SDL_UpdateTexture(texture_, nullptr, argb_.data(), screenWidth * 4);
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) {
        SDL_GetWindowSize(window_, &outputWidth, &outputHeight);
    }
    const SDL_Rect target = pictureRect(outputWidth, outputHeight);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    SDL_PumpEvents();
}

// The window's place and size while it is not full screen. The place is the one a new window
// is asked for to come up where this one is: that of its frame where the host puts the frame
// there.
void WindowPresenter::rememberWindowedPlace() {
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
    int top = 0;
    int left = 0;
    if (windowHost().placeNamesFrame &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        placement_.x -= left;
        placement_.y -= top;
    }
    placement_.known = placement_.width > 0 && placement_.height > 0;
}

// Called before the window goes: full screen, or the place and size, for the next window.
void WindowPresenter::keepPlacement() {
    placement_.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!placement_.fullScreen) {
        rememberWindowedPlace();
    }
}

void WindowPresenter::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        rememberWindowedPlace();  // where the window goes back to when full screen ends
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowPresenter::handleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
        if (key.repeat == 0) {
            toggleFullScreen();
        }
        return;
    }
    if (const int byte = controlByte(code); byte != 0) {
        keys_.push_back(byte);
    } else if (const int scan = extendedScanCode(code); scan != 0) {
        keys_.push_back(platform::keys::extendedPrefix);
        keys_.push_back(scan);
    }
}

void WindowPresenter::handleEvent(const SDL_Event& event, const Pixels& pixels) {
    switch (event.type) {
        case SDL_QUIT:
            throw CloseRequested{};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                throw CloseRequested{};
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                present(pixels);
            }
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            for (const char* c = event.text.text; *c != '\0'; ++c) {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte >= 32 && byte <= 126) {
                    keys_.push_back(byte);
                }
            }
            break;
        default:
            break;
    }
}

int WindowPresenter::waitKey(const Pixels& pixels) {
    if (keys_.empty()) {
        present(pixels);
    }
    while (keys_.empty()) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) {
            // The event queue failed: nothing can be read from this window any more.
            throw CloseRequested{};
        }
        handleEvent(event, pixels);
    }
    const int byte = keys_.front();
    keys_.pop_front();
    return byte;
}

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter() {
    return std::make_unique<WindowPresenter>();
}

#endif

}  // namespace screen
