/*
 * Keeps the module's visible texts and its control ids in two namespaces of compile-time
 * constants. Several names, such as kPreview and kLoop, stand in both, so code that uses both must
 * qualify them. The ids are unique within the dialog or a page but not across the sheet: 26009 is
 * Break apart on the Text page and Loop on the Motion page, so a control has to be looked up on
 * its own page. The window tests use the ids as plain numbers and must change along with them.
 */
#pragma once

// The effect wizard module's texts and control ids.
namespace GlintcraftStrings {

inline constexpr char kWizardCaption[] = "Effect Wizard";
inline constexpr char kEffectsLabel[] = "&Effects:";
inline constexpr char kPreview[] = "Pre&view";
inline constexpr char kBackgroundLabel[] = "BG:";
inline constexpr char kBackground[] = "Background";
inline constexpr char kRefresh[] = "Re&fresh";

inline constexpr char kSheetCaption[] = "Effect Setting";
inline constexpr char kTextPage[] = "Text";
inline constexpr char kMotionPage[] = "Motion";
inline constexpr char kBreakApart[] = "&Break apart";
inline constexpr char kAddBorder[] = "Add b&order";
inline constexpr char kWidthLabel[] = "&Width:";
inline constexpr char kColorLabel[] = "&Color:";
inline constexpr char kBorderColor[] = "Border Color";
inline constexpr char kCustomFill[] = "Custom &fill";
// The order matters: the sheet test expects fill type 2 to select index 2, which is Linear here.
inline constexpr const char* kFillTypes[] = {"None", "Solid", "Linear", "Radial"};
inline constexpr const char* kMixerSamples[] = {"My Static", "My Static 1", "My Static 2"};
inline constexpr char kLoop[] = "&Loop";
inline constexpr char kIntervalLabel[] = "&Interval";
inline constexpr char kMovieDirection[] = "Movie Direction";

} // namespace GlintcraftStrings

namespace GlintcraftIds {

// The wizard dialog.
inline constexpr int kTree = 26000;
inline constexpr int kPreview = 26002;
inline constexpr int kPreviewFrame = 26003;
inline constexpr int kBackground = 26004;
inline constexpr int kRefresh = 26005;
inline constexpr int kPreviewCheck = 26007;
inline constexpr int kSeparator = 26008;

// The Text page.
inline constexpr int kBreakApart = 26009;
inline constexpr int kAddBorder = 26011;
inline constexpr int kBorderWidth = 26012;
inline constexpr int kBorderSlider = 26013;
inline constexpr int kBorderColor = 26014;
inline constexpr int kCustomFill = 26015;
inline constexpr int kFillType = 26016;

// The Motion page.
inline constexpr int kLoop = 26009;
inline constexpr int kInterval = 26010;

} // namespace GlintcraftIds
