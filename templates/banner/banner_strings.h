/*
 * Keeps the banner plug-in's fixed texts in one place as inline constants, so the sources that
 * include it share a single copy of each. Some are names that must agree with data on disk: the
 * XML file names, the style element prefix and the empty URL list. Others are captions and
 * messages shown to the user. Two messages carry a printf placeholder and need formatting before
 * they are shown.
 */
#pragma once

// The banner plug-in's texts: file names, names it gives and messages.
namespace BannerStrings {
inline constexpr char kCaption[] = "Banner Wizard";
inline constexpr char kSelfTarget[] = "_self";
inline constexpr char kStyleConfig[] = "Config.xml";
inline constexpr char kUrlFile[] = "BannerURL.xml";
inline constexpr char kStyleList[] = "Banner.xml";
// The template id is appended to this, so id 3 looks up the element nStyle3; the lookup is
// case-sensitive.
inline constexpr char kStylePrefix[] = "nStyle";
inline constexpr char kBuildFailed[] =
    "Sorry, the movie is created failed. Please be sure all the config files correct.";
inline constexpr char kXmlUnavailable[] = "An error occured before loading xml files.";
inline constexpr char kStyleListFailed[] = "Load data from banner.xml failed.";
inline constexpr char kConfigFailed[] = "Load data from Config.xml failed.";
inline constexpr char kStoreUrlFailed[] = "Store URL record failed.";
// The root has to stay URLList, because reading and appending both check that name; with no item
// inside, it reads back as an empty list.
inline constexpr char kEmptyUrlList[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<URLList>\n</URLList>";
inline constexpr char kMovieName[] = "MainMovie";
inline constexpr char kSceneName[] = "MainScene";
inline constexpr char kBackgroundClip[] = "back_image";

// The wizard.
inline constexpr char kSheetCaption[] = "User Wizard";
inline constexpr char kConfirmQuit[] = "Are you sure to quit?";
inline constexpr char kDefaultBackground[] = "back.jpg";
inline constexpr char kFileMissing[] = "The file \"%s\" does not exist!";
inline constexpr char kOwnBackground[] = "This template has owned a customizable background image.";
inline constexpr char kCenter[] = "Center";
inline constexpr char kStretch[] = "Stretch";
inline constexpr char kTiled[] = "Tiled";
// Descriptions and patterns alternate between the bars, and semicolons separate the patterns of
// one entry.
inline constexpr char kImageFilter[] =
    "All Supported Files (*.bmp; *.jpg; *.jpe; *.jpeg; *.gif; *.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|"
    "BMP Files (*.bmp)|*.bmp|JPEG Files (*.jpg; *.jpe; *.jpeg)|*.jpg;*.jpe;*.jpeg|GIF Files (*.gif)|*.gif|"
    "PNG Files (*.png)|*.png";
// Eight characters just fit the longest name: _parent takes seven plus the terminating null.
inline constexpr char kTargets[4][8] = {"_self", "_parent", "_blank", "_top"};
inline constexpr char kNoText[] = "Please input text for the banner!!! ";
inline constexpr char kSizeRange[] = "Please enter an integer of width and height between 10 and 2000!";
inline constexpr char kFirstTextTip[] =
    "Please input the first text. It will replace the content of the first text object in your banner.";
inline constexpr char kSecondTextTip[] =
    "Please input the second text. It will replace the content of the second text object in your banner.";
inline constexpr char kThirdTextTip[] =
    "Please input the third text. It will replace the content of the third text object in your banner.";
inline constexpr char kNoBackground[] = "Are you sure you don't need any background images?";
inline constexpr char kInputFileName[] = "Please input filename!";
inline constexpr char kOnlySpaces[] = "Only spaces in the text is not permitted!";
inline constexpr char kSpacesIgnored[] = "All the leading and trailing spaces from the text will be ignored!";
inline constexpr char kTextTooLong[] = "The characters of text can not input more than %d characters!";
} // namespace BannerStrings
