/*
 * Holds the wizard's message texts, some with printf-style placeholders, as constants that can be
 * included from several source files.
 */
#pragma once

// The slide-show plug-in's texts.
namespace LumirollStrings {
inline constexpr char kTitle[] = "Slide Show Wizard";
inline constexpr char kQuit[] = "Are you sure to quit?";
inline constexpr char kNoPhoto[] = "There is no photo.";
inline constexpr char kIllegalPath[] = "Please input a legal path !";
inline constexpr char kDeleteAll[] = "Are you sure to delete all the pictures?";
inline constexpr char kChooseFolder[] = "Choose the publish directory";
// Takes the smallest value, then the largest; CheckWidth passes 400 and the current limit, so a
// reworded text must keep both %d in that order.
inline constexpr char kWidthRange[] = "Please make sure the width between %d and %d.";
inline constexpr char kHeightRange[] = "Please make sure the height between %d and %d.";
inline constexpr char kIntegerRange[] = "Please enter an integer between %d and %d.";
// Takes one number, the largest width allowed.
inline constexpr char kTooWide[] = "This horizontal margin will make the width bigger than %d.";
inline constexpr char kTooHigh[] = "This vertical margin will make the height bigger than %d.";
inline constexpr char kUnreadablePhoto[] = "The photo \"%s\" cannot be read; the slide show leaves it out.";
inline constexpr char kUnwritablePhoto[] = "The photo \"%s\" cannot be published: %s";
// Pairs of a label and its patterns, split by bars; semicolons separate the patterns within a
// pair.
inline constexpr char kPhotoFilter[] =
    "All Supported Image Files (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif|JPG "
    "Image(*.jpg;*.jpeg)|*.jpg;*.jpeg|BMP image(*.bmp)|*.bmp|PNG image(*.png)|*.png|GIF Image(*.gif)|*.gif|All Files "
    "(*.*)|*.*|";
} // namespace LumirollStrings
