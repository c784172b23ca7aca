/*
 * Keeps the fixed texts of the album builder and its wizard in one place, as constants that any
 * number of sources can include. Some are shown to the user, while others are names the builder
 * looks up on disk or in XML, so changing those breaks the reading of existing templates. A few
 * texts carry markers that other code or the dialogs interpret: a bar, a %d or an ampersand.
 */
#pragma once

// The album builder's texts: file names and messages.
namespace AlbumStrings {
inline constexpr char kCaption[] = "Album Wizard";
inline constexpr char kWorkPathEmpty[] = "Get config file failed! The work path is empty.";
// Read from the album folder; it maps a template id to the name of its style folder.
inline constexpr char kStyleConfigFile[] = "AlbumStyleConfig.xml";
inline constexpr char kStyleNameFailed[] = "Get specific album style name failed!";
// The template id is appended to form the element name, so id 7 is looked up as nStyle7.
inline constexpr char kStylePrefix[] = "nStyle";
inline constexpr char kCreateFailed[] = "Failed to create a movie!";
// Read from the selected style folder, not from the album folder.
inline constexpr char kTemplateFile[] = "Template.xml";
inline constexpr char kConfigFiles[] = "configFiles.xml";
inline constexpr char kBar[] = "|";
} // namespace AlbumStrings

// The album wizard's texts: captions, controls and messages.
namespace AlbumWizardStrings {
inline constexpr char kTitle[] = "Album Wizard";
inline constexpr char kQuitQuestion[] = "Are you sure to quit?";
// The photo page.
inline constexpr char kAddPhoto[] = "&Add Photo...";
// The ampersand marks the next letter as the keyboard shortcut, so these letters should stay
// distinct within a page.
inline constexpr char kDeletePhoto[] = "&Delete Photo";
inline constexpr char kSelectAll[] = "Se&lect All";
inline constexpr char kMoveUp[] = "Move &Up";
inline constexpr char kMoveDown[] = "Move Do&wn";
inline constexpr char kShowAdvanced[] = "&Show advanced settings on the next page";
// Pairs of label and pattern list, separated by bars; the double bar ends the filter.
inline constexpr char kPhotoFilter[] = "All Supported Files (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif|"
                                       "JPEG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg|BMP Files (*.bmp)|*.bmp|"
                                       "PNG Files (*.png)|*.png|GIF Files (*.gif)|*.gif||";
inline constexpr char kDeleteQuestion[] = "Are you sure to delete the selected photos?";
inline constexpr char kNoPhoto[] = "There is no photo";
// CheckPhotoCount replaces the %d itself; without it the search finds nothing and the replacement
// throws.
inline constexpr char kTooManyPhotos[] = "The number of photos couldn't be greater than %d.";
// The advanced page.
inline constexpr char kAutoPlay[] = "Auto Play";
inline constexpr char kTimeDelay[] = "&Time Delay:";
inline constexpr char kOptionalEffects[] = "Optional effects";
inline constexpr char kDisableLoop[] = "&Disable loop on the last photo";
inline constexpr char kShowInfo[] = "&Show photo information";
inline constexpr char kFullScreen[] = "&View in full screen";
inline constexpr char kAutoScale[] = "&Auto scale movie to fit flash player";
inline constexpr char kInputNumber[] = "Please input a number.";
// The bounds repeat those tested in CheckDelay and DelayForSpin, so change them together.
inline constexpr char kIntervalRange[] = "Be sure that the interval is between 3 and 10.";
// The publish page.
inline constexpr char kSelectFolder[] = "Please select a &directory:";
inline constexpr char kBrowse[] = "B&rowse...";
inline constexpr char kEmbedded[] = "&Embedded Photo";
inline constexpr char kPublishStyles[] = "Publish styles";
inline constexpr char kTipsGroup[] = "Tips";
inline constexpr char kNote[] =
    "  Note: If you select the style Embedded Photo, you will view your album without any more \r\n"
    "image files once you publish it. It's very convenient but the size of album file will be very \r\n"
    "large. However, the size will be relatively small if you don't choose the style. But you will \r\n"
    "need the image files you have chosen to view your album after publishing. ";
inline constexpr char kTips[] =
    "  After finishing this wizard, you'd better save your album file to the above folder you have \r\n"
    "specified, or you may not view your album correctly. ";
inline constexpr char kChoosePublishFolder[] = "Choose the publish directory";
inline constexpr char kIllegalFolder[] = "The publish directory is illegal.";
inline constexpr char kAlbumFolder[] = "Album";
} // namespace AlbumWizardStrings
