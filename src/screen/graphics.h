#pragma once
// The graphics services: one 640 x 480 screen of palette indices (0 to 15, the EGA/VGA
// palette) and the drawing operations the program uses, with BGI meaning. Every primitive
// draws into the in-memory screen and clips to it; a Presenter shows it and supplies keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_exit.h"

namespace screen {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// Palette numbers used by the program.
enum Colour : int {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    lightGrey = 7,
    darkGrey = 8,
    lightCyan = 11,
    yellow = 14,
    white = 15,
};

// The 16-colour EGA/VGA palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> egaPalette;

using Pixels = std::vector<std::uint8_t>;  // screenWidth * screenHeight palette indices

// Shows the screen and turns key presses into the bytes DOS gives: printable ASCII, Enter 13,
// ESC 27, Backspace 8, Tab 9, an extended key as 0 followed by its scan code ("H" up, "P"
// down, "K" left, "M" right, ...).
class Presenter {
public:
    virtual ~Presenter() = default;
    // Opens the display; returns false with a reason when it cannot.
    virtual bool open(std::string& error) = 0;
    virtual void close() = 0;
    // Shows the screen as it is now.
    virtual void present(const Pixels& pixels) = 0;
    // Waits for the next key byte, keeping the screen shown. May throw CloseRequested.
    virtual int waitKey(const Pixels& pixels) = 0;
};

// Thrown by a presenter when the user closes the window: the program unwinds to its end step.
struct CloseRequested : platform::ProgramEnd {};

enum class Font { Default, Small };  // 8 x 8 bitmap font; small stroked font
enum class HorizJustify { Left, Right };
enum class VertJustify { Top };

struct TextSettings {
    Font font = Font::Default;
    int size = 1;
    HorizJustify horiz = HorizJustify::Left;
    VertJustify vert = VertJustify::Top;
};

struct FillSettings {
    bool solid = true;  // only solid fills are used
    int colour = white;
};

struct Point {
    int x;
    int y;
};

// A saved screen rectangle (getimage/putimage).
struct Image {
    int width = 0;
    int height = 0;
    Pixels pixels;
};

class Graphics {
public:
    explicit Graphics(Presenter& presenter);

    // startGraphics: opens the presenter and clears the screen; settings back to their
    // defaults (colour 15, solid fill 15, default font size 1, left/top). When no display
    // can be opened it writes "Graphics error: %s\n" to standard output and throws
    // platform::ProgramExit{1}.
    void start();
    // Back to text mode: closes the presenter.
    void shutdown();
    bool isOpen() const { return open_; }
    // Largest x coordinate (639); centring uses maxX() / 2.
    int maxX() const { return screenWidth - 1; }

    void setColour(int colour);
    int colour() const { return colour_; }
    void setFillStyle(int colour);  // solid fill in a palette colour
    FillSettings fillSettings() const { return fill_; }
    void setFillSettings(const FillSettings& fill) { fill_ = fill; }

    // Filled four-corner polygon: inside in the fill colour, outline in the drawing colour.
    void fillPoly(const std::array<Point, 4>& corners);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void putPixel(int x, int y, int colour);

    void setTextStyle(Font font, int size);
    void setTextJustify(HorizJustify horiz, VertJustify vert);
    TextSettings textSettings() const { return text_; }
    void setTextSettings(const TextSettings& settings) { text_ = settings; }
    void outTextXY(int x, int y, std::string_view text);
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;

    void clearDevice();    // whole screen black
    void clearViewport();  // the viewport is the whole screen

    std::size_t imageSize(int x1, int y1, int x2, int y2) const;
    Image getImage(int x1, int y1, int x2, int y2) const;
    void putImage(int x, int y, const Image& image);  // copy mode

    // Blocking read of one key byte without echo.
    int getKey();
    // Shows the screen now (before a pause, for instance).
    void present();

    int pixel(int x, int y) const;
    const Pixels& pixels() const { return pixels_; }

private:
    Presenter& presenter_;
    bool open_ = false;
    Pixels pixels_;
    int colour_ = white;
    FillSettings fill_;
    TextSettings text_;
};

}  // namespace screen
