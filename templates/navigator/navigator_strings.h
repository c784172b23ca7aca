/*
 * Holds the navigator's fixed wording and limits as inline constants, so the source files that
 * include this header share one definition of each. Some values must also match data outside the
 * code, such as the file names and the root element's name, and the texts with %d are patterns
 * that need a number before they are shown.
 */
#pragma once

// The navigator plug-in's texts: file names, names it gives and messages.
namespace NavigatorStrings {
inline constexpr char kCaption[] = "Navigator Wizard";
inline constexpr char kStyleList[] = "Templatename.xml";
inline constexpr char kStyleConfig[] = "Config.xml";
inline constexpr char kHistoryFile[] = "History.xml";
// Joined with the template id to form an element name in the style list: id 3 looks for nStyle3.
inline constexpr char kStylePrefix[] = "nStyle";
inline constexpr char kRootName[] = "template";
inline constexpr char kStyleMissing[] = "Load data from Templatename.xml failed: the template has no style.";
inline constexpr char kSceneName[] = "MainScene";
inline constexpr char kLayerName[] = "Layer %d";
// The first history, lines separated by line feeds (stored as carriage return and line feed).
inline constexpr char kEmptyHistory[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DropList>\n<Texts>\n</Texts>\n"
                                        "<Links>\n</Links>\n</DropList>";

// The wizard.
inline constexpr char kSheetCaption[] = "NavigationButton";
inline constexpr char kPageCaption[] = "Navigation Wizard";
inline constexpr char kQuitCaption[] = "Navigation Wizard";
inline constexpr char kConfirmQuit[] = "Are you sure to quit?";
inline constexpr char kConfirmDeleteAll[] = "Are you sure to delete all the button?";
inline constexpr char kNoButtons[] = "Please click \"AddInfo\" button to add one or more button!";
inline constexpr char kColumnText[] = "Text";
inline constexpr char kColumnLink[] = "Link To";
inline constexpr char kColumnTarget[] = "Target";
inline constexpr char kAddCaption[] = "Add Button";
inline constexpr char kEditCaption[] = "Edit Button";
// Each entry has room for 7 characters and the terminating zero, which _parent fills exactly. The
// dialogs sort the choices, so this order is not the one shown.
inline constexpr char kTargets[4][8] = {"_self", "_blank", "_parent", "_top"};

// The button dialogs' checks.
inline constexpr char kNoText[] = "Please input text for the button!";
inline constexpr char kOnlySpaces[] = "Only spaces in the text is not permitted!";
inline constexpr char kSpacesIgnored[] = "All the leading and trailing spaces from the text will be ignored!";
inline constexpr char kTextTooLong[] = "The Text can not enter more than %d characters!";
inline constexpr char kLinkTooLong[] = "The Linkto can not enter more than %d characters!";
// A length of 250 still passes; 251 is refused.
inline constexpr int kLinkLimit = 250;
} // namespace NavigatorStrings
