/*
 * Builds the web page for a movie and puts the files it needs beside it. WriteHtmlPage only
 * returns text; SavePageFiles writes it, after the optional player files and a script copy of the
 * movie. The remaining functions work out file names from a project path, a chosen page name or a
 * title. Text from names and servers passes through EscapeHtml before it enters the markup, and
 * the movie's address through EscapeForAddress before that.
 */
#include "editor/document/publish_page.h"

#include "editor/document/path_utils.h"
#include "platform/file_io.h"
#include "platform/settings.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

constexpr char kLinksSection[] = "Links";
constexpr char kDownloadServerKey[] = "Player Download Server";
constexpr char kPageServerKey[] = "Player Page Server";
// The web player the editor plays movies in; the old plug-in's servers are long gone.
constexpr char kDefaultServer[] = "https://ruffle.rs";

// Works in one pass over the input, so the ampersands it adds are not escaped again. Both kinds of
// quotes are replaced, which lets the result stand inside an attribute.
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

std::string Base64(std::string_view bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four digits: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts keep bytes from 0x80 up from spreading their sign into the other bits.
        // "Man" is 4D 61 6E, which splits into the digits 19, 22, 5 and 46: "TWFu".
        const uint32_t n =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes are left over, and '=' fills the group up to four characters: "M" gives
    // "TQ==", "Ma" gives "TWE=".
    if (const size_t rest = bytes.size() - i) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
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
                          const PublishServers& servers, const std::string& playerAddress) {
    // Only the name enters the page, so the page finds the movie only when both lie in the same
    // folder.
    const std::string name = GetFileNameOf(swfPath);
    const std::string file = EscapeHtml(name);
    // The movie's address: a name such as "a#b.swf" or "c:d.swf" is a file name, not a fragment or a scheme.
    const std::string address = EscapeHtml(EscapeForAddress(name));
    const std::string base = EscapeHtml(GetFileTitleOf(name));
    const std::string player = EscapeHtml(playerAddress);
    // Seven characters and the closing zero. The colour's low byte is red, so the order is turned
    // round for the page: 0x336699 becomes "#996633".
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
        // No browser of today has the plug-in the object asks for: the web player takes its place.
        "<script src=\"" + player + "/" + kPageScriptName + "\"></script>",
        "<script src=\"" + player + "/ruffle.js\"></script>",
        "</head>",
        "<body bgcolor=\"#FFFFFF\">",
        "\t<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"" + codebase + "\" width=\"" + w +
            "\" height=\"" + h + "\" id=\"" + file + "\" align=\"middle\">",
        "\t<param name=\"allowScriptAccess\" value=\"sameDomain\" />",
        "\t<param name=\"allowFullScreen\" value=\"false\" />",
        "\t<param name=\"movie\" value=\"" + address + "\" />",
        "\t<param name=\"quality\" value=\"high\" />",
        std::string("\t<param name=\"bgcolor\" value=\"") + colour + "\" />",
        "\t<embed src=\"" + address + "\" quality=\"high\" bgcolor=\"" + colour + "\" width=\"" + w + "\" height=\"" + h +
            "\" name=\"" + base +
            "\" align=\"middle\" allowScriptAccess=\"sameDomain\" allowFullScreen=\"false\" "
            "type=\"application/x-shockwave-flash\" pluginspage=\"" +
            pluginspage + "\" />",
        "\t</object>",
        "</body>",
        "</html>",
    };
    std::string page;
    // The line breaks go between the lines, so the page does not end with one.
    for (const std::string& line : lines) {
        if (!page.empty())
            page += "\r\n";
        page += line;
    }
    return page;
}

// Copies the regular files lying directly in the folder; sub-folders are passed over. Apart from
// the comparison with an existing target, the calls throw, so a failed copy reaches the caller.
void CopyPlayerFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path target = to / entry.path().filename();
        const fs::file_time_type time = entry.last_write_time();
        std::error_code ec;
        // A target with the same size and time is taken as already copied. When it is missing or
        // cannot be examined the test fails, and the file is copied.
        if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == entry.file_size() &&
            fs::last_write_time(target, ec) == time)
            continue;
        // The time is the program's only once the whole file is there: an interrupted copy is made again.
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        fs::last_write_time(target, time);
    }
}

// Base64 text holds no quote, backslash or line break, so it can stand in the script's string
// without escaping.
std::string LocalCopyScript(std::string_view bytes) {
    // The build writes the player's copies in this form too (cmake/player_local_copy.cmake).
    return "QuarnelLocalFile(\"" + Base64(bytes) + "\");\n";
}

void WriteLocalCopy(const fs::path& file) {
    // The ending is added to the whole name, not exchanged: "a.swf" gives "a.swf.js".
    quarnel::WriteFileAtomically(file.string() + ".js", LocalCopyScript(quarnel::ReadWholeFile(file)));
}

// The movie must already be on disk, because its script copy is made from it. The page comes last,
// so a failure in an earlier step leaves any existing page as it was. An empty playerFrom skips
// the player files.
void SavePageFiles(const fs::path& swf, const fs::path& html, std::string_view page, const fs::path& playerFrom) {
    if (!playerFrom.empty())
        CopyPlayerFiles(playerFrom, html.parent_path() / kPublishedPlayerFolder);
    WriteLocalCopy(swf);
    quarnel::WriteFileAtomically(html, page);
}

// "/a/b.qnp" gives "/a/b.swf" and "/a/b.html". The path needs a folder, since GetParentDirectory
// returns the whole text without one. GetFileNameOf goes first because GetFileTitleOf would keep
// the folders of a path without a dot.
void GetPublishFileNamesOfProject(const std::string& projectPath, std::string& swf, std::string& html) {
    const std::string folder = GetParentDirectory(projectPath);
    const std::string base = GetFileTitleOf(GetFileNameOf(projectPath));
    swf = folder + "/" + base + ".swf";
    html = folder + "/" + base + ".html";
}

// A chosen "p.HTM" is kept as typed, since only the lower-cased copy of its ending is compared;
// "p.txt" becomes "p.html", and "p" becomes "p.html" too. The movie's name is made from the final
// page name, so the two stay together.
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
    // Five characters are the shortest name with something before the ending: "a.qnp" gives "a".
    // The comparison is case-sensitive, so "a.QNP" stays whole, as does the title of a document
    // without a path.
    if (hasPath && title.size() >= 5 && title.compare(title.size() - 3, 3, "qnp") == 0)
        return title.substr(0, title.size() - 4);
    return title;
}

std::string ProjectorNameOfMovie(const std::string& swfPath) {
    return GetFileTitleOf(GetFileNameOf(swfPath));
}
