#include "langedit/banner.h"

#include <string>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "platform/local_screen.h"

namespace {

constexpr int BannerLeft = 9, BannerWidth = 68, BannerRows = 4;
constexpr uint8_t BannerAttr = Attr(Colour::White, Colour::Cyan);

void Centred(int row, const std::string& text) {
    const int inside = BannerWidth - 2;
    EditorPut(row, BannerLeft + 1 + (inside - int(text.size())) / 2, text, BannerAttr);
}

}  // namespace

void DrawParlexBanner() {
    EditorFrameBox({1, BannerLeft, BannerWidth, BannerRows, true}, BannerAttr);
    Centred(2, ParlexName);
    Centred(3, std::string(ParlexCredit) + " - Freeware");
    ScreenSetAttr(NormalAttr);
    EditorCursor(5, 1);
}
