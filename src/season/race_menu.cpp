#include "season/race_menu.h"

#include "platform/keys.h"
#include "screen/graphics.h"
#include "screen/menu_screen.h"

namespace korvant {

namespace {

constexpr int enterKey = platform::keys::enter;
constexpr int escKey = platform::keys::escape;
constexpr int extendedPrefix = platform::keys::extendedPrefix;
constexpr int upArrow = platform::keys::up;
constexpr int downArrow = platform::keys::down;
constexpr int itemCount = 4;

// The key that runs an item, as Enter on it stands for.
int keyOfItem(int item) {
    switch (item) {
        case qualifyingItem:
            return '1';
        case raceItem:
            return '2';
        case scoringItem:
            return '3';
        default:
            return escKey;
    }
}

void drawSelectedNormal(Context& ctx) {
    screen::drawMenuItem(ctx.gfx, ctx.state.menuSelection);
}

void setSelection(Context& ctx, int item) {
    ctx.state.menuSelection = static_cast<std::int16_t>(item);
}

void handleExtendedKey(Context& ctx, int code) {
    const int selected = ctx.state.menuSelection;
    if (code == upArrow) {
        drawSelectedNormal(ctx);
        setSelection(ctx, (selected + itemCount - 1) % itemCount);
    } else if (code == downArrow) {
        drawSelectedNormal(ctx);
        setSelection(ctx, (selected + 1) % itemCount);
    }
    screen::highlightMenuItem(ctx.gfx, ctx.state.menuSelection);
}

}  // namespace

void selectMenuItem(Context& ctx, int item) {
    if (ctx.state.menuSelection != item) {
        moveToMenuItem(ctx, item);
    }
}

void moveToMenuItem(Context& ctx, int item) {
    drawSelectedNormal(ctx);
    setSelection(ctx, item);
    screen::highlightMenuItem(ctx.gfx, item);
}

void handleMenuKey(Context& ctx, int key) {
    if (key == enterKey) {
        key = keyOfItem(ctx.state.menuSelection);
    }
    switch (key) {
        case extendedPrefix:
            handleExtendedKey(ctx, ctx.gfx.getKey());
            break;
        case escKey:
            selectMenuItem(ctx, exitItem);
            ctx.state.stopRequested = true;
            break;
        case '1':
            // Qualifying chain: wired together with the sessions.
            break;
        case '2':
            // Race chain: wired together with the sessions.
            break;
        case '3':
            // Scoring: wired together with the standings.
            break;
        default:
            break;
    }
}

void runMenuLoop(Context& ctx) {
    while (!ctx.state.stopRequested) {
        handleMenuKey(ctx, ctx.gfx.getKey());
    }
}

}  // namespace korvant
