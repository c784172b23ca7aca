#pragma once

// The banner plug-in's texts: file names, names it gives and messages.
namespace BannerStrings {
inline constexpr char kCaption[] = "Banner Wizard";
inline constexpr char kSelfTarget[] = "_self";
inline constexpr char kStyleConfig[] = "Config.xml";
inline constexpr char kUrlFile[] = "BannerURL.xml";
inline constexpr char kStyleList[] = "Banner.xml";
inline constexpr char kStylePrefix[] = "nStyle";
inline constexpr char kBuildFailed[] =
    "Sorry, the movie is created failed. Please be sure all the config files correct.";
inline constexpr char kXmlUnavailable[] = "An error occured before loading xml files.";
inline constexpr char kStyleListFailed[] = "Load data from banner.xml failed.";
inline constexpr char kConfigFailed[] = "Load data from Config.xml failed.";
inline constexpr char kStoreUrlFailed[] = "Store URL record failed.";
inline constexpr char kEmptyUrlList[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<URLList>\n</URLList>";
inline constexpr char kMovieName[] = "MainMovie";
inline constexpr char kSceneName[] = "MainScene";
inline constexpr char kBackgroundClip[] = "back_image";
} // namespace BannerStrings
