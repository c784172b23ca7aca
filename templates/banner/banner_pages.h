#pragma once

#include "templates/common/text_limits.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BannerSettings;

// The banner wizard's pages without their windows: what each holds, the checks of Next and Finish with
// their messages, and what the sheet copies back into the builder's settings.

// Background and size.
class BannerBackgroundPage {
public:
    static constexpr int32_t kMinSize = 10, kMaxSize = 2000;

    // The style's background and the banner size; the reference size is the size at the start.
    void Start(const std::string& fileName, const std::string& path, int32_t width, int32_t height);
    // The path the typed text stands for: "./" (or ".\") beside the starting path, "../" (or "..\") in its
    // parent folder, the starting path for the starting name, else the text itself.
    std::string ResolvePath(std::string_view text) const;
    // The other size kept in the starting proportion when one is typed: 1 for 0.
    int32_t OtherSize(uint64_t typed, bool widthTyped) const;
    // A file chosen with Browse.
    void Browsed(const std::string& fullPath);
    // Next with the edits' texts: true when the page may be left (messages shown otherwise).
    bool Next(const std::string& editText, const std::string& widthText, const std::string& heightText);

    std::string editText = "back.jpg";
    std::string fileName, fileNameAtStart;
    std::string path, pathAtStart;
    std::string position = "Center";
    int32_t width = 0, height = 0;
    int32_t referenceWidth = 0, referenceHeight = 0;
    bool backgroundChoice = false;
};

// One of the three text pages.
class BannerTextPage {
public:
    // Next with the edit's text, which the check may change (cleared, trimmed): true when it passes.
    bool Next(std::string& editText);

    std::string text;
    int32_t templateId = 0;
    int32_t limit = 0;
};

// The link page.
class BannerLinkPage {
public:
    // The remembered URLs from the URL file, sorted as the list shows them.
    void Start();
    // The list entry that begins with the text (case ignored), searched from the second entry on and
    // wrapping round; -1 when none does.
    static int FindListEntry(const std::vector<std::string>& list, std::string_view text);
    void Finish(const std::string& text, const std::string& chosenTarget);

    std::string urlText;
    std::string target = "_self";
    std::string urlFilePath;
    std::string chosenUrl;
    int chosenIndex = -1;
    std::vector<std::string> list;
};

// The text pages a style's text count gives: one to three; none for any other count, so that a style
// with no text or more than three can still be finished.
int TextPageCount(int32_t textCount);
// The templates whose background the user chooses; the others keep the style's own.
bool ShowsBackgroundChoice(int32_t templateId);
// The answers copied back after Finish, and a new URL stored in the URL file.
void ApplyWizardResult(BannerSettings& settings, const BannerBackgroundPage& background,
                       const std::array<BannerTextPage*, 3>& texts, int textPages, BannerLinkPage& link);
