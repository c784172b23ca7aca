#pragma once

// What the movie player view serves its web page and what the page tells it, kept apart from the window so
// that it is tested headless. The view serves everything under one hierarchical address of its own scheme:
//     qpreview://local/ruffle/<file>            the player's files (the same for every view)
//     qpreview://local/v<view>/index.html       the view's page
//     qpreview://local/v<view>/m<load>/<file>   the movie of the view's load number <load>, or a file
//                                               inside its folder (a movie loads them by relative names,
//                                               which the page resolves against the movie's address)
// The page posts messages of space-separated fields, each percent-encoded: "ready", "trace <text>",
// "fscommand <command> <argument>", "meta <width> <height>".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace player_page {

inline constexpr char kScheme[] = "qpreview";
inline constexpr char kHost[] = "local";
inline constexpr char kMessageHandler[] = "quarnel";

// A request the view's scheme handler received.
struct Request {
    enum class Kind { PlayerFile, Page, MovieFile };
    Kind kind = Kind::PlayerFile;
    int view = 0;
    int load = 0;
    std::string file; // the player's file name; the movie folder's file as single names joined by '/'
};

// Which file an address asks for; none for an address of another scheme or host, an unknown path, or a
// file name that would leave its folder ("..", an empty name; a further folder for the player's files).
std::optional<Request> ParseRequest(std::string_view uri);

// The file a movie is served for a relative path (single names joined by '/') in its folder: the real path
// of a regular file that lies inside the folder once links are resolved, the folder's own included; none
// for anything else (missing, a folder, a device or pipe, a link that leads out of the folder).
std::optional<std::filesystem::path> MovieFolderFile(const std::filesystem::path& folder, std::string_view relative);

std::string PageAddress(int view);
std::string MovieAddress(int view, int load, std::string_view fileName);

// The page: the player, the bridge the view calls (quarnel.load, unload, stop, play, scale, menu) and
// the messages it posts.
std::string PageHtml();

// A call of the page's bridge as script text; texts are quoted for the script.
std::string LoadScript(std::string_view movieAddress, uint32_t backgroundRgb, bool hasBackground);
std::string QuoteForScript(std::string_view text);

// A message from the page split into its fields (decoded); empty for a malformed message.
std::vector<std::string> DecodeMessage(std::string_view message);

// The content type of a served file by its extension.
std::string ContentType(std::string_view fileName);

} // namespace player_page
