#include "editor/document/publish_page.h"

#include "editor/document/path_utils.h"
#include "platform/settings.h"

#include <cstdio>

namespace {

constexpr char kLinksSection[] = "Links";
constexpr char kDownloadServerKey[] = "Player Download Server";
constexpr char kPageServerKey[] = "Player Page Server";
// The web player the editor plays movies in; the old plug-in's servers are long gone.
constexpr char kDefaultServer[] = "https://ruffle.rs";

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

PublishServers ReadPublishServers() {
    quarnel::Settings settings;
    return {settings.GetProfileString(kLinksSection, kDownloadServerKey, kDefaultServer),
            settings.GetProfileString(kLinksSection, kPageServerKey, kDefaultServer)};
}

std::string WriteHtmlPage(const std::string& swfPath, int width, int height, uint32_t modelColour,
                          const PublishServers& servers) {
    const std::string file = EscapeHtml(GetFileNameOf(swfPath));
    const std::string base = EscapeHtml(GetFileTitleOf(GetFileNameOf(swfPath)));
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", unsigned(modelColour & 0xFF),
                  unsigned((modelColour >> 8) & 0xFF), unsigned((modelColour >> 16) & 0xFF));
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string codebase = EscapeHtml(servers.download) + "/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0";
    const std::string pluginspage = EscapeHtml(servers.page) + "/go/getflashplayer";
    const std::string lines[] = {
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
        "<title>" + base + "</title>",
        "</head>",
        "<body bgcolor=\"#FFFFFF\">",
        "\t<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"" + codebase + "\" width=\"" + w +
            "\" height=\"" + h + "\" id=\"" + file + "\" align=\"middle\">",
        "\t<param name=\"allowScriptAccess\" value=\"sameDomain\" />",
        "\t<param name=\"allowFullScreen\" value=\"false\" />",
        "\t<param name=\"movie\" value=\"" + file + "\" />",
        "\t<param name=\"quality\" value=\"high\" />",
        std::string("\t<param name=\"bgcolor\" value=\"") + colour + "\" />",
        "\t<embed src=\"" + file + "\" quality=\"high\" bgcolor=\"" + colour + "\" width=\"" + w + "\" height=\"" + h +
            "\" name=\"" + base +
            "\" align=\"middle\" allowScriptAccess=\"sameDomain\" allowFullScreen=\"false\" "
            "type=\"application/x-shockwave-flash\" pluginspage=\"" +
            pluginspage + "\" />",
        "\t</object>",
        "</body>",
        "</html>",
    };
    std::string page;
    for (const std::string& line : lines) {
        if (!page.empty())
            page += "\r\n";
        page += line;
    }
    return page;
}

void GetPublishFileNamesOfProject(const std::string& projectPath, std::string& swf, std::string& html) {
    const std::string folder = GetParentDirectory(projectPath);
    const std::string base = GetFileTitleOf(GetFileNameOf(projectPath));
    swf = folder + "/" + base + ".swf";
    html = folder + "/" + base + ".html";
}

void GetPublishFileNamesOfChoice(const std::string& chosen, std::string& swf, std::string& html) {
    html = chosen;
    const std::string extension = GetFileExtension(chosen, true);
    if (extension.empty())
        html = chosen + ".html"; // no dot to change after
    else if (extension != "html" && extension != "htm")
        html = ChangeExtension(chosen, "html");
    swf = ChangeExtension(html, "swf");
}

std::string ExportDefaultName(const std::string& title, bool hasPath) {
    if (hasPath && title.size() >= 5 && title.compare(title.size() - 3, 3, "qnp") == 0)
        return title.substr(0, title.size() - 4);
    return title;
}
