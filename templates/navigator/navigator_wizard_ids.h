#pragma once

// The navigator wizard's control ids, for the plug-in's pages and the tests that drive them.
namespace NavigatorWizardIds {
inline constexpr int kList = 21017, kAddInfo = 21001, kEditInfo = 21002, kDelete = 21003, kDeleteAll = 21004,
                     kMoveUp = 21005, kMoveDown = 21006;
inline constexpr int kHorizontal = 21002, kVertical = 21003;
inline constexpr int kAddText = 21019, kAddLink = 21020, kAddTarget = 21023, kContinue = 21022;
inline constexpr int kEditText = 21015, kEditLink = 21016, kEditTarget = 21018;
} // namespace NavigatorWizardIds
