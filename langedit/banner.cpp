#include "langedit/banner.h"

#include <string>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "terminal/local_screen.h"

namespace {

constexpr EditorFrame BannerFrame{.topLeft = {1, 9}, .size = {68, 4}, .doubleLine = true};
constexpr int NameRow = 2, CreditRow = 3;
constexpr ScreenPosition AfterBanner{5, 1};
constexpr uint8_t BannerAttr = Attr(Colour::White, Colour::Cyan);

void Centred(int row, const std::string& text) {
    const int inside = BannerFrame.size.width - 2;
    const int column = BannerFrame.topLeft.column + 1 + (inside - int(text.size())) / 2;
    EditorPut({row, column}, text, BannerAttr);
}

}  // namespace

void DrawParlexBanner() {
    EditorFrameBox(BannerFrame, BannerAttr);
    Centred(NameRow, ParlexName);
    Centred(CreditRow, std::string(ParlexCredit) + " - Freeware");
    ScreenSetAttr(NormalAttr);
    EditorCursor(AfterBanner);
}
