// Title panel, message box, input box, banner and centred label.
#include "screen/panels.h"

#include <algorithm>
#include <array>

#include "formats/code_page.h"
#include "platform/keys.h"
#include "platform/paths.h"

namespace screen {

namespace {

constexpr std::size_t labelLimit = 79;  // characters of a centred label, tail included

int centreX(const Graphics& g) {
    return g.maxX() / 2;
}

// The screen rows a dialog covers, saved while it is shown and put back when it ends, also
// when the wait for a key is left by an exception. Whole rows are kept because a title wider
// than its box, or typed text longer than the input box, is drawn beyond the box's edges; a
// margin of one text height above covers stroked glyphs that rise over the top edge. The band
// is kept on the screen, so that a box lying partly off it puts back only rows it saved.
class SavedArea {
public:
    SavedArea(Graphics& g, int y1, int y2)
        : g_(g),
          top_(std::clamp(y1 - g.textHeight("H"), 0, screenHeight - 1)),
          image_(g.getImage(0, top_, screenWidth - 1, std::clamp(y2, top_, screenHeight - 1))) {}
    ~SavedArea() { g_.putImage(0, top_, image_); }
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;

private:
    Graphics& g_;
    int top_;
    Image image_;
};

}  // namespace

void drawTitlePanel(Graphics& g, int x1, int y1, int x2, int y2, int lineColour, int textColour,
                    std::string_view caption) {
    g.fillPoly({Point{x1, y1}, Point{x2, y1}, Point{x2, y2}, Point{x1, y2}});
    g.setColour(lineColour);
    g.line(x1 + 15, y1, x2 - 15, y1);
    g.setColour(textColour);
    g.outTextXY((x1 + x2) / 2 - g.textWidth(caption) / 2, y1, caption);
    g.setColour(white);
}

int showMessageBox(Graphics& g, std::string_view title, int colour, std::string_view line1,
                   std::string_view line2, std::string_view line3,
                   std::optional<std::string_view> line4) {
    // The lines in the code page the screen draws: a folder's name from the host (UTF-8)
    // shows its letters, or the stand-in for one the code page lacks; a path in the host's
    // form.
    const auto shown = [](std::string_view line) {
        return formats::dosTextOfUtf8(platform::withHostSeparators(line));
    };
    const std::array<std::string, 4> lines = {shown(line1), shown(line2), shown(line3),
                                              shown(line4.value_or(std::string_view()))};
    int widest = std::max({g.textWidth(lines[0]), g.textWidth(lines[1]), g.textWidth(lines[2])});
    if (line4) {
        widest = std::max(widest, g.textWidth(lines[3]));
    }
    const int h = g.textHeight("H");
    const int cx = centreX(g);
    const int x1 = cx - widest / 2 - 5;
    const int x2 = cx + widest / 2 + 5;
    const int y1 = 200;
    const int y2 = 220 + 5 * h;

    const SavedArea saved(g, y1, y2);
    g.setColour(white);
    g.rectangle(x1, y1, x2, y2);
    g.setFillStyle(lightGrey);
    drawTitlePanel(g, x1, y1, x2, y2, lightGrey, blue, title);

    for (std::size_t k = 0; k < lines.size(); ++k) {
        g.setColour(k == 1 && colour != 0 ? colour : black);
        const int y = y1 + static_cast<int>(k + 1) * (h + 4);
        g.outTextXY((x1 + x2) / 2 - g.textWidth(lines[k]) / 2, y, lines[k]);
    }
    g.setColour(black);
    return g.getKey();
}

namespace {

struct InputBox {
    int x1;
    int y1;
    int x2;
    int y2;
};

void drawInputText(Graphics& g, const InputBox& box, std::string_view prompt,
                   const std::string& text) {
    g.setFillStyle(darkGrey);
    drawTitlePanel(g, box.x1, box.y1, box.x2, box.y2, darkGrey, yellow, prompt);
    g.setColour(white);
    const int y = box.y2 - g.textHeight("a") - 3;
    g.outTextXY(box.x1 + 5, y, text);
    g.outTextXY(box.x1 + 5 + g.textWidth(text), y, "_");
}

}  // namespace

void inputLine(Graphics& g, int y, std::string_view prompt, int bufferSize, std::string& text) {
    const int w = g.textWidth(prompt);
    const int h = g.textHeight(prompt);
    const int cx = centreX(g);
    const InputBox box{cx - w / 2 - 20, y, cx + w / 2 + 20, y + 3 * h};
    const std::size_t limit = bufferSize > 1 ? static_cast<std::size_t>(bufferSize - 1) : 0;

    const SavedArea saved(g, box.y1, box.y2);
    g.setColour(white);
    g.rectangle(box.x1, box.y1, box.x2, box.y2);
    g.setFillStyle(darkGrey);
    drawTitlePanel(g, box.x1, box.y1, box.x2, box.y2, darkGrey, yellow, prompt);

    text.clear();
    for (int key = g.getKey(); key != platform::keys::enter; key = g.getKey()) {
        if (key == platform::keys::extendedPrefix) {
            g.getKey();  // the extended key's code byte is not text
        } else if (key == platform::keys::backspace) {
            if (!text.empty()) {
                text.pop_back();
            }
            drawInputText(g, box, prompt, text);
        } else if (key >= 32 && key <= 126 && text.size() < limit) {
            text.push_back(static_cast<char>(key));
            drawInputText(g, box, prompt, text);
        }
    }
}

void drawBanner(Graphics& g) {
    g.clearDevice();
    const int cx = centreX(g);
    constexpr std::string_view title =
        "Korvant utility - racing with 'real' FedEx CART starting grid";
    constexpr std::string_view subtitle = "Season manager for Indycar 2 - version 1.0";
    g.setColour(green);
    g.outTextXY(cx - g.textWidth(title) / 2, 1, title);
    g.setColour(lightGrey);
    g.outTextXY(cx - g.textWidth(subtitle) / 2, 11, subtitle);
    g.setColour(white);
}

void drawCentredLabel(Graphics& g, int y, std::string_view text, std::string_view tail) {
    const std::string combined = (std::string(text) + std::string(tail)).substr(0, labelLimit);
    const std::string_view shown(combined);
    const std::string_view head = shown.substr(0, std::min(text.size(), shown.size()));
    const std::string_view rest = shown.substr(head.size());

    const int x = centreX(g) - g.textWidth(shown) / 2;
    g.outTextXY(x, y, head);
    if (!tail.empty()) {
        g.setColour(red);
        g.outTextXY(x + g.textWidth(head), y, rest);
        g.setColour(yellow);
    }
}

}  // namespace screen
