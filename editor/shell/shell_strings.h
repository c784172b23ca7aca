#pragma once

#include <string>
#include <string_view>

// The application shell's own texts: start-up messages, the splash screen's stages, the progress dialog's
// titles and the Options sheet's captions. Kept together so that a translation or a check finds them in one
// place. The numbers are the string ids the callers pass.
namespace ShellStrings {

inline constexpr std::string_view kProductName = "Quarnel";

// Start-up.
inline constexpr std::string_view kUnknownExtension =
    "Unknown file extension.Please change the file extension to one of the recognizable format."; // 131
inline constexpr std::string_view kNoFlashPlayer =
    "Quarnel can not run properly without the Ruffle web player and a web view to play it in. Would you like to "
    "see how to set them up now?"; // 379
// The command line's files that could not be opened, one a line after it; the others are open.
inline constexpr std::string_view kFilesNotOpened = "These files could not be opened:";

// The splash screen's stages.
inline constexpr int kSplashLoading = 140;
inline constexpr int kSplashScriptTemplate = 134;
inline constexpr int kSplashMovieTemplate = 135;
inline constexpr int kSplashScriptTemplate2 = 136;
inline constexpr int kSplashWorkingSpace = 137;
inline constexpr int kSplashSystemFonts = 138;
inline constexpr int kSplashShowWindow = 139;

// The progress dialog's titles.
inline constexpr int kExportMovieTitle = 1128;
inline constexpr int kImportSoundTitle = 132;
inline constexpr int kImportSwfTitle = 146;

// The main frame: its panes' titles (title and tab caption), its bars, the Hide Panels item's two texts.
inline constexpr std::string_view kShapePaneTitle = "Shape\nShape";                // 164
inline constexpr std::string_view kScenePaneTitle = "Scene\nScene";                // 165
inline constexpr std::string_view kPropertiesPaneTitle = "Properties\nProperties"; // 171
inline constexpr std::string_view kActionPaneTitle = "Action\nAction";             // 172
inline constexpr std::string_view kOutputPaneTitle = "Output\nOutput";             // 173
inline constexpr std::string_view kResourcesPaneTitle = "Resources\nResources";    // 259
inline constexpr std::string_view kFormatPaneTitle = "Format\nFormat";             // 261
inline constexpr std::string_view kInstancePaneTitle = "Instance\nInstance";
inline constexpr std::string_view kMenubarName = "Menubar";                        // 234
inline constexpr std::string_view kToolbarName = "Toolbar";                        // 235
inline constexpr std::string_view kHidePanels = "Hide Pa&nels";                    // 3099
inline constexpr std::string_view kShowPanels = "Show Pa&nels";                    // 3100

// Document routing.
inline constexpr std::string_view kProjectFilter = "Quarnel Project(*.qnp)|*.qnp|All Files (*.*)|*.*||"; // 404
inline constexpr std::string_view kSwfFilter = "Flash Movie(*.swf)|*.swf||";                             // 188
// The template wizard's plug-in cannot be loaded, or lacks one of its three entries.
inline constexpr std::string_view kWizardNotLoaded =
    "Because failed in loading wizard.so, Quarnel can not create movie from template."; // 191
// The earlier product name a template run is still given as its name.
inline constexpr std::string_view kEarlierProductName = "Larkmere";

// The movie document frame's Insert Image.
inline constexpr std::string_view kImportImageTitle = "Import Image"; // 3109
inline constexpr std::string_view kImageFilter =
    "All Image Files|*.bmp;*.jpg;*.jpeg;*.gif;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "GIF (*.gif)|*.gif|PNG (*.png)|*.png||"; // 157

// The Options sheet.
inline constexpr int kOptionsCaption = 3098;
inline constexpr std::string_view kPleaseSelectFolder = "Please select a folder."; // 170

// The text of a string id above (at most 255 characters); empty for an id the shell does not know.
std::string_view Text(int id);
// A pane title's first part, before its "\n" (the whole text when it has none).
std::string_view PaneCaption(std::string_view title);
// A file dialog's filter as the resources write it ("name|pattern|...||") in the form wx takes.
std::string DialogFilter(std::string_view filter);

} // namespace ShellStrings
