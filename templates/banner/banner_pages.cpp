// The banner wizard's page rules.
#include "templates/banner/banner_pages.h"
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using quarnel::MessageButtons;
using quarnel::MessageKind;

quarnel::MessageAnswer Say(const std::string& text, MessageKind kind, MessageButtons buttons = MessageButtons::Ok) {
    return quarnel::ShowMessage(text, kind, buttons, BannerStrings::kCaption);
}

std::string Formatted(std::string_view pattern, std::string_view placeholder, const std::string& value) {
    // Only the first placeholder is replaced, and a pattern without one comes back unchanged.
    std::string text(pattern);
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

bool StartsWithEither(std::string_view text, std::string_view a, std::string_view b) {
    // substr shortens its length to what the text has, so a text shorter than the prefix is
    // compared without error and simply does not match.
    return text.substr(0, a.size()) == a || text.substr(0, b.size()) == b;
}

} // namespace

int TextPageCount(int32_t textCount) {
    // A count outside 1 to 3 gives no text page at all; 4 is not cut down to 3.
    return textCount >= 1 && textCount <= 3 ? int(textCount) : 0;
}

bool ShowsBackgroundChoice(int32_t templateId) {
    static constexpr int32_t kChoosing[] = {1, 4, 6, 17, 18, 24, 25};
    return std::find(std::begin(kChoosing), std::end(kChoosing), templateId) != std::end(kChoosing);
}

// ---- Background and size ----

void BannerBackgroundPage::Start(const std::string& name, const std::string& stylePath, int32_t w, int32_t h) {
    // The starting values are kept beside the current ones: ResolvePath and OtherSize always work
    // from them, so repeated edits do not shift the folder or the proportion.
    fileName = fileNameAtStart = name;
    path = pathAtStart = stylePath;
    width = referenceWidth = w;
    height = referenceHeight = h;
}

// Relative texts start from the folder of the style's own picture, not from the working directory.
// With "/s/a/bg.png" at the start, "./x.png" gives "/s/a/x.png" and "../x.png" gives "/s/x.png".
// The starting name stands for the starting path, and any other text is taken as it is.
std::string BannerBackgroundPage::ResolvePath(std::string_view text) const {
    const fs::path folder = fs::path(pathAtStart).parent_path();
    if (StartsWithEither(text, ".\\", "./"))
        return (folder / std::string(text.substr(2))).string();
    if (StartsWithEither(text, "..\\", "../"))
        return (folder.parent_path() / std::string(text.substr(3))).string();
    if (text == fileNameAtStart)
        return pathAtStart;
    return std::string(text);
}

int32_t BannerBackgroundPage::OtherSize(uint64_t typed, bool widthTyped) const {
    if (typed == 0)
        return 1;
    const int32_t changedReference = widthTyped ? referenceWidth : referenceHeight;
    const int32_t otherReference = widthTyped ? referenceHeight : referenceWidth;
    // Without a starting size there is no proportion to keep.
    if (changedReference <= 0)
        return otherReference;
    // From a start of 400 by 100, a typed width of 600 gives a height of 150. The product is
    // formed in double, where a huge typed value cannot overflow an integer.
    const double other = double(typed) / changedReference * otherReference;
    // The limits are applied before the conversion, because converting a double outside the range
    // of int32_t is undefined. Fractions are cut off: 150.25 becomes 150.
    return int32_t(std::clamp(other, double(INT32_MIN), double(INT32_MAX)));
}

void BannerBackgroundPage::Browsed(const std::string& fullPath) {
    path = fullPath;
    // The name loses its folder and extension, "/pics/sea.png" becoming "sea", while the edit text
    // keeps the full path so that Next finds the file again.
    fileName = fs::path(fullPath).stem().string();
    editText = fullPath;
}

bool BannerBackgroundPage::Next(const std::string& edit, const std::string& widthText, const std::string& heightText) {
    editText = TrimBlanks(edit);
    path = ResolvePath(editText);
    // An empty path is allowed once the user confirms it. ApplyWizardResult then switches the
    // background off.
    if (path.empty()) {
        if (Say(BannerStrings::kNoBackground, MessageKind::Question, MessageButtons::OkCancel) !=
            quarnel::MessageAnswer::Ok) {
            Say(BannerStrings::kInputFileName, MessageKind::Info);
            return false;
        }
    }
    std::error_code ec;
    // "." and ".." are tested as typed, since ResolvePath only handles them with a separator
    // behind. The error_code form reports a path that cannot be examined as no regular file
    // instead of throwing.
    if (editText == "." || editText == ".." || (!path.empty() && !fs::is_regular_file(path, ec))) {
        Say(Formatted(BannerStrings::kFileMissing, "%s", path), MessageKind::Warning);
        return false;
    }
    // The numbers are compared as long long and narrowed only after the range check, so a large
    // value cannot wrap into the allowed range. When the page is refused, width and height keep
    // their old values.
    const long long w = quarnel::LeadingInteger(widthText), h = quarnel::LeadingInteger(heightText);
    if (w < kMinSize || w > kMaxSize || h < kMinSize || h > kMaxSize) {
        Say(BannerStrings::kSizeRange, MessageKind::Warning);
        return false;
    }
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// ---- Texts ----

bool BannerTextPage::Next(std::string& edit) {
    text = edit;
    if (text.empty()) {
        Say(BannerStrings::kNoText, MessageKind::Info);
        return false;
    }
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        Say(BannerStrings::kOnlySpaces, MessageKind::Info);
        edit.clear();
        return false;
    }
    if (trimmed.size() < text.size()) {
        Say(BannerStrings::kSpacesIgnored, MessageKind::Info);
        // The trimmed text is written back through the reference and the page stays open, so the
        // user sees what will be used. Pressing Next again then passes this test.
        edit = text = trimmed;
        return false;
    }
    // A negative limit counts as 0, which also keeps the conversion to size_t from turning it into
    // a huge one.
    if (CodePageLength(trimmed) > size_t(std::max(limit, 0))) {
        Say(Formatted(BannerStrings::kTextTooLong, "%d", std::to_string(limit)), MessageKind::Info);
        return false;
    }
    return true;
}

// ---- The link ----

void BannerLinkPage::Start() {
    list.clear();
    std::error_code ec;
    if (!urlFilePath.empty() && fs::exists(urlFilePath, ec))
        list = CBannerBuilder::ReadUrls(urlFilePath);
    // The list shows its entries sorted without regard to case.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return quarnel::CompareNoCase(a, b) < 0; });
    target = BannerStrings::kTargets[0];
}

int BannerLinkPage::FindListEntry(const std::vector<std::string>& entries, std::string_view text) {
    return FindPrefixEntry(entries, text);
}

void BannerLinkPage::Finish(const std::string& text, const std::string& chosenTarget) {
    // Blanks typed around a remembered URL do not make it a new one.
    urlText = TrimBlanks(text);
    target = chosenTarget;
    // The index stays negative for a new URL even after it joins the list below. ApplyWizardResult
    // relies on that to store only URLs that were not remembered.
    chosenIndex = FindListEntry(list, urlText);
    if (chosenIndex < 0)
        list.push_back(urlText);
    chosenUrl = urlText;
}

// ---- Finish ----

void ApplyWizardResult(BannerSettings& settings, const BannerBackgroundPage& background,
                       const std::array<BannerTextPage*, 3>& texts, int textPages, BannerLinkPage& link) {
    settings.backgroundPath = background.path;
    // The flag is only cleared here and never set, so a style that came without a background does
    // not gain one.
    if (settings.backgroundPath.empty())
        settings.backgroundFlag = false;
    settings.width = background.width;
    settings.height = background.height;
    settings.backgroundPosition = background.position;
    for (int k = 0; k < 3; ++k) {
        BannerTextPage* page = texts[size_t(k)];
        // With two text pages, texts 0 and 1 come from the pages and text 2 is cleared. With no
        // text page all three keep what the settings held, and texts 3 and 4 are never touched
        // here.
        if (k < textPages && page) {
            page->text = TrimBlanks(page->text);
            settings.texts[size_t(k)] = page->text;
        } else if (textPages > 0) {
            settings.texts[size_t(k)].clear();
        }
    }
    settings.url = TrimBlanks(link.chosenUrl);
    settings.target = link.target;
    settings.urlFlag = !settings.url.empty();
    if (link.chosenIndex < 0 && !settings.url.empty())
        CBannerBuilder::StoreUrl(settings.urlFilePath, settings.url);
}
