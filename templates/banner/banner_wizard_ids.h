#pragma once

// The banner wizard's control ids, for the plug-in's pages and the tests that drive them.
namespace BannerWizardIds {
inline constexpr int kFileName = 20002, kBrowse = 20003, kWidth = 20004, kHeight = 20005, kWidthSpin = 20007,
                     kHeightSpin = 20008, kBackgroundGroup = 20013, kPosition = 20015, kFileNameLabel = 20016,
                     kPositionLabel = 20017, kKeepRatio = 20021;
inline constexpr int kFirstText = 20010, kSecondText = 20014, kThirdText = 20018, kTip = 20020;
inline constexpr int kUrl = 20011, kTarget = 20012;
} // namespace BannerWizardIds
