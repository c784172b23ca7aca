#pragma once

// The web page that Publish and the browser preview write beside the movie, and the names that Publish
// and the exports choose.
#include <cstdint>
#include <string>

// The addresses the page names for getting the player: settings "Player Download Server" and "Player
// Page Server" of section "Links", each a scheme and host with no path.
struct PublishServers {
    std::string download;
    std::string page;
};
PublishServers ReadPublishServers();

// The sixteen lines of the page, CR LF between them and none after the last, for a SWF of that path
// (it is named by its bare file name, so the page expects it in its own folder), the stage's size in
// pixels and the movie's colour (red in the low byte). The names in the page are escaped for HTML.
std::string WriteHtmlPage(const std::string& swfPath, int width, int height, uint32_t modelColour,
                          const PublishServers& servers);

// Publish of a saved project: the SWF and the page beside it under its base name.
void GetPublishFileNamesOfProject(const std::string& projectPath, std::string& swf, std::string& html);
// Publish to a chosen page name: a name whose extension is neither html nor htm (any letter case) gets
// "html"; the SWF is the page's name with "swf".
void GetPublishFileNamesOfChoice(const std::string& chosen, std::string& swf, std::string& html);

// The name Export Movie offers: the document's title, less ".qnp" for a saved project.
std::string ExportDefaultName(const std::string& title, bool hasPath);
