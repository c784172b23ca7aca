#pragma once

#include "templates/common/photo_pages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The album wizard's rules without its windows: the photo page's buttons and checks, the page sequence,
// the delay of the advanced page and the publish folder.

// Control ids of the wizard's pages.
namespace AlbumWizardIds {
inline constexpr int kAddPhoto = 18036;
inline constexpr int kDeletePhoto = 18037;
inline constexpr int kSelectAll = 18038;
inline constexpr int kMoveUp = 18039;
inline constexpr int kMoveDown = 18040;
inline constexpr int kPhotoList = 18042;
inline constexpr int kShowAdvanced = 18046;
inline constexpr int kDelay = 18080;
inline constexpr int kDelaySpin = 18066;
inline constexpr int kDisableLoop = 18081;
inline constexpr int kShowInfo = 18070;
inline constexpr int kFullScreen = 18071;
inline constexpr int kAutoScale = 18072;
inline constexpr int kFolder = 18044;
inline constexpr int kBrowse = 18045;
inline constexpr int kEmbedded = 18086;
inline constexpr int kNote = 18087;
inline constexpr int kTips = 18088;
// The template whose auto-play delay is fixed.
inline constexpr int kFixedAutoPlayTemplate = 20;
// The info tip's length in characters.
inline constexpr size_t kInfoTipLength = 250;
} // namespace AlbumWizardIds

// Which of the photo page's buttons are enabled for n items with these selected (in list order); whether
// every item's drop highlight is cleared (items but no selection).
struct PhotoButtons {
    bool remove = false;
    bool selectAll = false;
    bool up = false;
    bool down = false;
    bool clearHighlights = false;
    bool operator==(const PhotoButtons&) const = default;
};
PhotoButtons PhotoListButtons(int count, const std::vector<int>& selected);

// The message that keeps the photo page when Next is pressed with this many photos, or nothing.
std::optional<std::string> CheckPhotoCount(int count, int photoLimit);

// The wizard's pages in order. The photo page takes the advanced page out at Next unless it is asked
// for, and puts it back, before a publish page made anew, when it is asked for again.
enum class AlbumPage { Photos, Advanced, Publish };
class AlbumPageChain {
public:
    // The photo page's Next with the check box's value; true when the publish page was taken out and put
    // back (its window is made anew, with its defaults).
    bool ApplyShowAdvanced(bool showAdvanced);
    std::optional<AlbumPage> Next(AlbumPage page) const;
    std::optional<AlbumPage> Previous(AlbumPage page) const;
    const std::vector<AlbumPage>& Pages() const { return m_pages; }
    bool AdvancedRemoved() const { return m_advancedRemoved; }

private:
    std::vector<AlbumPage> m_pages{AlbumPage::Photos, AlbumPage::Advanced, AlbumPage::Publish};
    bool m_advancedRemoved = false;
};

// A dialog item's integer as the edit holds it: leading blanks, a '-' when signed, decimal digits and
// nothing else, within the int range; nothing otherwise.
std::optional<int> ReadDialogInt(std::string_view text, bool isSigned);

// The advanced page's delay at Next: the seconds, or the message that keeps the page.
struct DelayCheck {
    int delay = 0;
    std::string message; // empty when accepted
};
DelayCheck CheckDelay(std::string_view text);
// The delay box losing the focus: the number the spin control moves to (3 to 10), or nothing.
std::optional<int> DelayForSpin(std::string_view text);

// The default publish folder: the documents folder, the product name and "Album".
std::string DefaultPublishFolder(const std::string& documents, const std::string& productName);
// White space off the end, then off the start.
std::string TrimFolder(std::string_view folder);
// The Finish rule: embedded photos need no folder, else it must be a valid folder or be made one.
bool AcceptPublishFolder(const std::string& folder, bool embedded);
