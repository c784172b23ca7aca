#pragma once

#include "editor/library/string_table.h"
#include "platform/image.h"
#include "platform/message_sink.h"

#include <filesystem>
#include <memory>

class wxWindow;
class wxTopLevelWindow;

// A message box's look: its icon and its buttons.
struct MessageBoxType {
    quarnel::MessageKind kind = quarnel::MessageKind::Info;
    quarnel::MessageButtons buttons = quarnel::MessageButtons::Ok;
};

// The text of a string id formatted with the arguments, in the editor's message box; the button pressed.
template <typename... Args>
quarnel::MessageAnswer ShowMessageFormat(MessageBoxType type, int textId, const Args&... args) {
    return quarnel::ShowMessage(LoadAndFormatString(textId, args...), type.kind, type.buttons);
}

// The same with a caption from the string table. The owner is where the box belongs; the editor's message
// sink shows every box over the main window, so the owner only tells the two calls apart.
template <typename... Args>
quarnel::MessageAnswer WndMessageBoxFormat(wxWindow* owner, MessageBoxType type, int captionId, int textId,
                                           const Args&... args) {
    (void)owner;
    return quarnel::ShowMessage(LoadAndFormatString(textId, args...), type.kind, type.buttons,
                                LoadResourceString(captionId));
}

template <typename... Args>
quarnel::MessageAnswer MessageBoxFormat(MessageBoxType type, int captionId, int textId, const Args&... args) {
    return WndMessageBoxFormat(nullptr, type, captionId, textId, args...);
}

// The image of a BMP, JPEG, GIF (first frame) or PNG file; null when the file cannot be read or decoded.
std::unique_ptr<quarnel::Image> LoadImageFile(const std::filesystem::path& path);

// Brings the window to the top and asks for the user's attention; 0 (doing nothing) when there is no window
// or it is already the active one.
int ForceForegroundWindow(wxTopLevelWindow* window);
