#pragma once

// The web page that Publish and the browser preview write beside the movie, the files it plays with, and
// the names that Publish and the exports choose.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The addresses the page names for getting the player: settings "Player Download Server" and "Player
// Page Server" of section "Links", each a scheme and host with no path.
struct PublishServers {
    std::string download;
    std::string page;
};
PublishServers ReadPublishServers();

// A published page plays with the web player from a folder of that name beside it, which holds the
// player's files as the program keeps them (the program folder's player folder) and the page's script,
// which the page loads before the player: it sets the player up for the page and serves a page opened
// from a local folder its files (below).
inline constexpr char kPublishedPlayerFolder[] = "ruffle";
inline constexpr char kPageScriptName[] = "quarnel-page.js";

// The page's lines, CR LF between them and none after the last, for a SWF of that path (it is named by
// its bare file name, so the page expects it in its own folder), the stage's size in pixels and the
// movie's colour (red in the low byte). The page loads the page's script and the player from
// playerAddress (the player folder's address as the page names it, without a closing '/'). The names in
// the page are escaped for HTML, the movie's address for an address too.
std::string WriteHtmlPage(const std::string& swfPath, int width, int height, uint32_t modelColour,
                          const PublishServers& servers, const std::string& playerAddress = kPublishedPlayerFolder);

// Copies the player's files (the plain files of the folder `from`) into the folder `to`, made when it is
// missing; a file there of the same size and time as the program's is kept. Throws
// std::filesystem::filesystem_error.
void CopyPlayerFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// A browser lets a page opened from a local folder run scripts from there but read no file, so the page's
// script takes each file the player fetches from its script copy, "<file>.js" beside it: the file's bytes
// in base64 handed to QuarnelLocalFile. The build makes the copies of the player's own modules; this
// writes the copy of a movie. Throws quarnel::FileError.
void WriteLocalCopy(const std::filesystem::path& file);
std::string LocalCopyScript(std::string_view bytes);

// The page's files: with a player folder to copy from (Publish), the player's files copied into the
// folder beside the page; then the movie's local copy and the page's text. Throws
// std::filesystem::filesystem_error or quarnel::FileError.
void SavePageFiles(const std::filesystem::path& swf, const std::filesystem::path& html, std::string_view page,
                   const std::filesystem::path& playerFrom);

// Publish of a saved project: the SWF and the page beside it under its base name.
void GetPublishFileNamesOfProject(const std::string& projectPath, std::string& swf, std::string& html);
// Publish to a chosen page name: a name whose extension is neither html nor htm (any letter case) gets
// "html"; the SWF is the page's name with "swf".
void GetPublishFileNamesOfChoice(const std::string& chosen, std::string& swf, std::string& html);

// The name Export Movie and Export Projector offer: the document's title, less ".qnp" for a saved project.
std::string ExportDefaultName(const std::string& title, bool hasPath);
// The name Create Projector from Movie offers for a movie file: its name without folder and extension.
std::string ProjectorNameOfMovie(const std::string& swfPath);
