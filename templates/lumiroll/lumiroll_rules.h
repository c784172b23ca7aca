#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The slide-show wizard's rules without its windows: the photo page's buttons, the publish folder, the
// property page's sizes, checks and preview, and the colour palette's cells.
namespace lumiroll {

namespace Ids {
inline constexpr int kPhotoList = 22015;
inline constexpr int kAddPhoto = 22006;
inline constexpr int kDeletePhoto = 22049;
inline constexpr int kDeleteAll = 22050;
inline constexpr int kMoveUp = 22051;
inline constexpr int kMoveDown = 22052;
inline constexpr int kFolder = 22052;
inline constexpr int kBrowse = 22049;
inline constexpr int kEmbedded = 22022;
inline constexpr int kFullScreen = 22022;
inline constexpr int kNextOnClick = 22023;
inline constexpr int kAutoPlay = 22024;
inline constexpr int kWidth = 22031;
inline constexpr int kHeight = 22032;
inline constexpr int kInterval = 22033;
inline constexpr int kHMargin = 22034;
inline constexpr int kVMargin = 22035;
inline constexpr int kWidthSpin = 22048;
inline constexpr int kHeightSpin = 22049;
inline constexpr int kIntervalSpin = 22050;
inline constexpr int kHMarginSpin = 22051;
inline constexpr int kVMarginSpin = 22052;
inline constexpr int kPosition = 22056;
inline constexpr int kPreviewNext = 22061;
inline constexpr int kPreview = 22063;
inline constexpr int kColour = 22068;
inline constexpr size_t kInfoTipLength = 250;
} // namespace Ids

// Which of the photo page's buttons are enabled for n items with these selected (in list order).
struct PhotoButtons {
    bool remove = false;
    bool removeAll = false;
    bool up = false;
    bool down = false;
    bool operator==(const PhotoButtons&) const = default;
};
PhotoButtons PhotoPageButtons(int count, const std::vector<int>& selected);

// The documents folder, the product name and "Lumiroll".
std::string DefaultPublishFolder(const std::string& documents, const std::string& productName);
// The Finish rule: the folder is made when it can be (also for embedded photos); embedded photos need none.
bool AcceptPublishFolder(const std::string& folder, bool embedded);

// The property page's numbers: the movie size, margins, interval and the photo scale, and the five checks
// that run when an edit loses the focus.
class PropertyRules {
public:
    // One check's outcome: on failure the message and the number the edit goes back to.
    struct Check {
        bool ok = true;
        std::string message;
        int restore = 0;
    };

    // The screen's size, the largest movie allowed.
    void SetLargestAllowed(int width, int height);
    // The default movie size for photos of these pixel sizes (0 by 0 for one that does not decode). A page
    // shown before has its margins and interval start again.
    void ApplyPhotoSizes(const std::vector<std::pair<int, int>>& sizes);
    // The page's start.
    void Initialize();

    Check CheckWidth(int w, int hMarginShown);
    Check CheckHeight(int h, int vMarginShown);
    Check CheckHMargin(int m);
    Check CheckVMargin(int m);
    Check CheckInterval(int t);

    // Photo pixels to movie pixels, so that the largest photo fits the photo area of the movie shown.
    double PhotoScale(int w, int h, int hMargin, int vMargin) const;

    int largestAllowedWidth = 1024, largestAllowedHeight = 768;
    int largestPhotoWidth = 0, largestPhotoHeight = 0;
    int width = 400, height = 300;
    int interval = 2;
    int hMargin = 0, vMargin = 0;
    int lastHMargin = 0, lastVMargin = 0;
    int areaWidth = 400, areaHeight = 300;
    int previewIndex = -1; // -1 until the page is first initialised
    int accepted = 0;
};

// The preview: a box of the movie's proportions in a square picture, the photo inside it scaled as the
// movie shows it. Rectangles as x, y, width, height in the picture's pixels.
struct PreviewLayout {
    int boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    int photoX = 0, photoY = 0, photoWidth = 0, photoHeight = 0;
};
PreviewLayout LayoutPreview(int side, int movieWidth, int movieHeight, double scale, int photoWidth,
                            int photoHeight);

// The colour palette: 12 greys in column 0 and the 216 web colours, cells 9 by 9 in a 10-pixel grid.
namespace Palette {
inline constexpr int kWidth = 191;
inline constexpr int kHeight = 150;
inline constexpr int kGridHeight = 120;
inline constexpr int kColumns = 19;
inline constexpr int kRows = 12;
} // namespace Palette
// A cell's colour, 0x00BBGGRR; cell = column + 19 × row.
uint32_t PaletteCellColour(int cell);
// The cell at an offset from the palette window's outer corner (inside its top 120 pixels), or -1 on a
// grid line.
int PaletteCellAt(int dx, int dy);
// "#RRGGBB" of a 0x00BBGGRR colour.
std::string ColourReadout(uint32_t colour);
// Where the palette opens under a button (its left and bottom edges on the screen), kept on the screen.
std::pair<int, int> PalettePosition(int buttonLeft, int buttonBottom, int screenWidth, int screenHeight);

// The eyedropper cursor's masks for a cursor of the system size (AND mask all ones, XOR mask all zeros but
// the picture in the first two bytes of the first 16 rows); empty for a size outside 16 to 99.
struct CursorMasks {
    int width = 0, height = 0;
    std::vector<uint8_t> andMask, xorMask; // rows of width / 8 bytes
};
CursorMasks EyedropperMasks(int width, int height);

} // namespace lumiroll
