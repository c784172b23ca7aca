/*
 * Decides what the album wizard allows on its pages, apart from the dialogs themselves: which
 * buttons are enabled, which page comes next, and whether a count, delay or folder is acceptable.
 * Most rules are plain functions of their arguments. Only the page chain keeps state, and it must
 * be told of the advanced option before it is asked for a neighbouring page.
 */
#include "templates/album/album_wizard_rules.h"

#include "templates/album/album_strings.h"

#include "platform/folders.h"

#include <algorithm>
#include <charconv>

// Expects selected in ascending order, as only its ends are tested. With 5 photos and {0, 2}
// selected, up is off because the first is at the top, while down is on.
PhotoButtons PhotoListButtons(int count, const std::vector<int>& selected) {
    PhotoButtons b;
    if (count <= 0)
        return b;
    b.selectAll = true;
    if (selected.empty()) {
        b.clearHighlights = true;
        return b;
    }
    b.remove = true;
    b.up = selected.front() > 0;
    b.down = selected.back() < count - 1;
    return b;
}

std::optional<std::string> CheckPhotoCount(int count, int photoLimit) {
    if (count == 0)
        return std::string(AlbumWizardStrings::kNoPhoto);
    if (count > photoLimit) {
        std::string text = AlbumWizardStrings::kTooManyPhotos;
        text.replace(text.find("%d"), 2, std::to_string(photoLimit));
        return text;
    }
    return std::nullopt;
}

bool AlbumPageChain::ApplyShowAdvanced(bool showAdvanced) {
    if (!showAdvanced && !m_advancedRemoved) {
        m_pages.erase(m_pages.begin() + 1);
        m_advancedRemoved = true;
    } else if (showAdvanced && m_advancedRemoved) {
        // Index 1 now holds the publish page; it is removed and appended again so that the
        // advanced page comes before it.
        m_pages.erase(m_pages.begin() + 1);
        m_pages.push_back(AlbumPage::Advanced);
        m_pages.push_back(AlbumPage::Publish);
        m_advancedRemoved = false;
        return true;
    }
    return false;
}

std::optional<AlbumPage> AlbumPageChain::Next(AlbumPage page) const {
    const auto at = std::find(m_pages.begin(), m_pages.end(), page);
    // The first test must precede the second, since at + 1 is invalid at the end.
    if (at == m_pages.end() || at + 1 == m_pages.end())
        return std::nullopt;
    return *(at + 1);
}

std::optional<AlbumPage> AlbumPageChain::Previous(AlbumPage page) const {
    const auto at = std::find(m_pages.begin(), m_pages.end(), page);
    if (at == m_pages.end() || at == m_pages.begin())
        return std::nullopt;
    return *(at - 1);
}

std::optional<int> ReadDialogInt(std::string_view text, bool isSigned) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    if (!isSigned && text.front() == '-')
        return std::nullopt;
    if (text.front() == '+')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "5s" and "7 " fail, as does a number too large for int.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An empty message means the delay is accepted; a number out of range is still returned with its
// message.
DelayCheck CheckDelay(std::string_view text) {
    const std::optional<int> delay = ReadDialogInt(text, true);
    if (!delay)
        return {0, AlbumWizardStrings::kInputNumber};
    if (*delay < 3 || *delay > 10)
        return {*delay, AlbumWizardStrings::kIntervalRange};
    return {*delay, {}};
}

std::optional<int> DelayForSpin(std::string_view text) {
    const std::optional<int> delay = ReadDialogInt(text, false);
    if (delay && *delay >= 3 && *delay <= 10)
        return delay;
    return std::nullopt;
}

std::string DefaultPublishFolder(const std::string& documents, const std::string& productName) {
    return documents + "/" + productName + "/" + AlbumWizardStrings::kAlbumFolder;
}

std::string TrimFolder(std::string_view folder) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t end = folder.find_last_not_of(blanks);
    if (end == std::string_view::npos)
        return {};
    folder = folder.substr(0, end + 1);
    // The first search cannot fail, since a character that is no blank was just found. Blanks
    // inside the name stay.
    return std::string(folder.substr(folder.find_first_not_of(blanks)));
}

bool AcceptPublishFolder(const std::string& folder, bool embedded) {
    // With embedded photos the folder is not checked or created, so even an empty one passes.
    return embedded || quarnel::EnsureFolder(folder);
}
