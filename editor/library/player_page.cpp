/*
 * Turns addresses, script calls and page messages into text and back, so that the window code need
 * not know their syntax. PageAddress and MovieAddress build what ParseRequest later takes apart,
 * and MovieFolderFile then maps a parsed relative name to a real file. In the other direction
 * LoadScript writes a call to the bridge that PageHtml defines, and DecodeMessage splits what that
 * page's send function posts. The functions keep no state between calls, and only MovieFolderFile
 * looks at the disk, so a change to one format has to be made on both of its sides.
 */
#include "editor/library/player_page.h"

#include <cstdio>

namespace player_page {

namespace {

// A decimal number of one to nine digits.
std::optional<int> Number(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow; ten digits could. Leading zeros pass, so "007" gives 7.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Tells whether a name stays one step below its folder. It has to see decoded text, since "%2e%2e"
// only becomes ".." by decoding. The NUL test matters because "%00" decodes to a byte at which C
// file functions would end the name.
bool IsSingleName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Gives 0 to 15, or -1 for any other character, so callers can test for a negative result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must still be there: "%41" has size 3 and passes at i = 0, while "%4" has
        // size 2 and makes the whole text fail.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "%2F" this is 2 * 16 + 15 = 47, the slash.
        out += char(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return out;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9" and a space "%20". The bytes are taken as
// unsigned because a negative char shifted right would index outside kHex.
std::string PercentEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

// Checks the player's files first, then a view's page, then a movie file, each by the number and
// form of the path's parts. For example "v3/m2/img/a.png" gives view 3, load 2 and the file
// "img/a.png". Whether that view or load still exists is left to the caller.
std::optional<Request> ParseRequest(std::string_view uri) {
    const std::string prefix = std::string(kScheme) + "://" + kHost + "/";
    if (uri.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view path = uri.substr(prefix.size());
    // The query and fragment are cut before decoding, so a "%3F" inside a file name stays part of
    // the name.
    path = path.substr(0, path.find_first_of("?#"));
    // Decoding comes before splitting, so an encoded slash separates parts like a plain one and
    // the name checks see the characters that will really be used.
    const std::optional<std::string> decoded = PercentDecode(path);
    if (!decoded)
        return std::nullopt;
    // The parts only point into decoded, which must outlive them; what goes into the request is
    // copied.
    std::vector<std::string_view> parts;
    std::string_view rest = *decoded;
    for (;;) {
        const size_t slash = rest.find('/');
        // Without a further slash this takes the whole rest. A trailing slash gives an empty last
        // part, which IsSingleName refuses.
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    Request request;
    // The request keeps its default kind, PlayerFile, and its zero view and load, since these
    // files belong to no view. A deeper path such as "ruffle/x/y" has three parts and is refused
    // below, as "ruffle" does not start with 'v'.
    if (parts.size() == 2 && parts[0] == "ruffle" && IsSingleName(parts[1])) {
        request.file = std::string(parts[1]);
        return request;
    }
    // The size test ensures that at least one character follows the 'v'.
    if (parts.size() < 2 || parts[0].size() < 2 || parts[0][0] != 'v')
        return std::nullopt;
    const std::optional<int> view = Number(parts[0].substr(1));
    if (!view)
        return std::nullopt;
    request.view = *view;
    if (parts.size() == 2 && parts[1] == "index.html") {
        request.kind = Request::Kind::Page;
        return request;
    }
    if (parts.size() < 3 || parts[1].size() < 2 || parts[1][0] != 'm')
        return std::nullopt;
    const std::optional<int> load = Number(parts[1].substr(1));
    if (!load)
        return std::nullopt;
    request.kind = Request::Kind::MovieFile;
    request.load = *load;
    // Every part is checked before it is joined, so one bad step anywhere refuses the whole
    // address.
    for (size_t k = 2; k < parts.size(); ++k) {
        if (!IsSingleName(parts[k]))
            return std::nullopt;
        request.file += (k > 2 ? "/" : "") + std::string(parts[k]);
    }
    return request;
}

std::optional<std::filesystem::path> MovieFolderFile(const std::filesystem::path& folder, std::string_view relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The root is resolved too, because the file's path below has its links resolved and the two
    // are compared part by part.
    const fs::path root = fs::canonical(folder, ec);
    if (ec || relative.empty())
        return std::nullopt;
    // Resolving fails for a missing file and removes links and "..", so the check that follows
    // compares the real location.
    const fs::path file = fs::canonical(root / fs::path(std::string(relative)), ec);
    if (ec || !fs::is_regular_file(file, ec))
        return std::nullopt;
    // Inside: the folder's parts, then at least one more.
    auto at = file.begin();
    // Comparing whole parts keeps neighbours apart: for the root "/a/movies" the file
    // "/a/movies2/x.swf" fails at "movies2", although it begins with the same characters.
    for (const fs::path& part : root) {
        if (at == file.end() || *at != part)
            return std::nullopt;
        ++at;
    }
    if (at == file.end())
        return std::nullopt;
    return file;
}

std::string PageAddress(int view) {
    return std::string(kScheme) + "://" + kHost + "/v" + std::to_string(view) + "/index.html";
}

// The name is encoded so that a '?' or '#' in it does not end the path. View 3, load 2 and "my
// film.swf" give "/v3/m2/my%20film.swf" after the host, which ParseRequest turns back into the
// same three values. The load number gives each load an address of its own.
std::string MovieAddress(int view, int load, std::string_view fileName) {
    return std::string(kScheme) + "://" + kHost + "/v" + std::to_string(view) + "/m" + std::to_string(load) + "/" +
           PercentEncode(fileName);
}

// Makes a double-quoted JavaScript string. Control characters are escaped because a raw line break
// would end the literal, and '<', '>' and '&' so that the text cannot form HTML markup. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 intact.
std::string QuoteForScript(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The colour is masked to 24 bits and padded to six digits, so 0x3366 becomes "#003366", the form
// the page parses after dropping the '#'. Without a background the script passes null, and the
// page then counts any pixel that is not fully transparent as drawn.
std::string LoadScript(std::string_view movieAddress, uint32_t backgroundRgb, bool hasBackground) {
    std::string background = "null";
    if (hasBackground) {
        char text[16];
        std::snprintf(text, sizeof text, "\"#%06X\"", unsigned(backgroundRgb & 0xFFFFFF));
        background = text;
    }
    return "quarnel.load(" + QuoteForScript(movieAddress) + ", " + background + ");";
}

// Splits first and decodes afterwards, the reverse of ParseRequest: the page encodes spaces inside
// a field, so a raw space can only be a separator. "trace a%20b" gives "trace" and "a b", and
// "trace " gives a second, empty field, so an empty trace line still counts two fields. One
// malformed field drops the whole message.
std::vector<std::string> DecodeMessage(std::string_view message) {
    std::vector<std::string> fields;
    if (message.empty())
        return fields;
    for (;;) {
        const size_t space = message.find(' ');
        const std::optional<std::string> field = PercentDecode(message.substr(0, space));
        if (!field)
            return {};
        fields.push_back(*field);
        if (space == std::string_view::npos)
            break;
        message.remove_prefix(space + 1);
    }
    return fields;
}

// Only the text after the last dot counts. A name without a dot has an empty extension, which
// matches no entry and falls to the general binary type.
std::string ContentType(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot + 1);
    struct Type {
        std::string_view extension, type;
    };
    static const Type kTypes[] = {
        {"html", "text/html"},      {"js", "text/javascript"}, {"wasm", "application/wasm"},
        {"json", "application/json"}, {"swf", "application/x-shockwave-flash"},
        {"png", "image/png"},       {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},       {"mp3", "audio/mpeg"},     {"xml", "text/xml"},
        {"txt", "text/plain"},
    };
    for (const Type& t : kTypes)
        if (t.extension == extension)
            return std::string(t.type);
    return "application/octet-stream";
}

// The script order matters: the console is wrapped before ruffle.js loads, and the frame hook is
// set before load creates a player. "ready" is sent last, once window.quarnel exists, because the
// view answers it by running the scripts it held back. While a stopped movie waits for its first
// picture, its clock is limited: at 12 frames a second the limit is 500 / 12, about 41.7 ms, so a
// step of 100 ms adds about 58.3 ms to clockOffset. Message names and field counts must match what
// the view's OnMessage expects.
std::string PageHtml() {
    // Ruffle's web log adapter writes each trace from its line 18; the page hands those lines on.
    return R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,">
<style>html, body { margin: 0; padding: 0; overflow: hidden; width: 100%; height: 100%; background: #FFFFFF; }
#stage { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; }
ruffle-player { display: block; }</style>
<script>
(function () {
    const send = (...fields) => {
        const text = fields.map((f) => encodeURIComponent(String(f))).join(" ");
        const handlers = window.webkit && window.webkit.messageHandlers;
        if (handlers && handlers.quarnel) handlers.quarnel.postMessage(text);
    };
    window.quarnelSend = send;
    const traceLine = /^%cINFO%c web\/src\/log_adapter\.rs:18%c(?: |$)/;
    for (const name of ["log", "info", "debug"]) {
        const original = console[name].bind(console);
        console[name] = (...args) => {
            if (typeof args[0] === "string") {
                const m = traceLine.exec(args[0]);
                if (m) for (const line of args[0].slice(m[0].length).split(/\r|\n/)) send("trace", line);
            }
            original(...args);
        };
    }
})();
window.RufflePlayer = { config: { autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, logLevel: "info",
    publicPath: "/ruffle/", polyfills: false, contextMenu: "on", allowScriptAccess: true, letterbox: "off" } };
</script>
<script src="/ruffle/ruffle.js"></script>
</head><body><div id="stage"></div><script>
(function () {
    const send = window.quarnelSend;
    const stage = document.getElementById("stage");
    let player = null, meta = null, scaleMode = 0, menu = true, paused = false, firstFrame = null;
    // Whether the player's picture shows anything but the background: read right after the player drew it.
    const probe = document.createElement("canvas");
    probe.width = probe.height = 16;
    const drawn = (target) => {
        const canvas = target.shadowRoot && target.shadowRoot.querySelector("canvas");
        if (!canvas || !canvas.width || !canvas.height || !meta || !meta.width || !meta.height) return false;
        const context = probe.getContext("2d");
        context.clearRect(0, 0, 16, 16);
        // Only the stage: the bars beside it are no frame of the movie.
        const scale = Math.min(canvas.width / meta.width, canvas.height / meta.height);
        const w = meta.width * scale, h = meta.height * scale;
        try {
            context.drawImage(canvas, (canvas.width - w) / 2, (canvas.height - h) / 2, w, h, 0, 0, 16, 16);
        } catch (e) { return true; }
        const pixels = context.getImageData(0, 0, 16, 16).data;
        for (let i = 0; i < pixels.length; i += 4) {
            if (pixels[i + 3] === 0) continue;
            const rgb = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
            if (firstFrame.background < 0 || rgb !== firstFrame.background) return true;
        }
        return false;
    };
    // Every frame the player draws passes here: a movie stopped while it loaded is paused after its first
    // picture (or, for a movie that shows nothing, a moment after it started). Meanwhile the player's clock
    // goes at most half a frame a step, so that a slow step never runs the second frame with the first.
    const requestFrame = window.requestAnimationFrame.bind(window);
    let lastTime = null, clockOffset = 0;
    window.requestAnimationFrame = (callback) => requestFrame((time) => {
        const f = firstFrame;
        const holding = f && f.player === player && paused && meta;
        if (holding && lastTime !== null) {
            const limit = 500 / (meta.frameRate || 12);
            if (time - lastTime > limit) clockOffset += time - lastTime - limit;
        }
        lastTime = Math.max(lastTime === null ? time : lastTime, time);
        callback(time - clockOffset);
        if (!holding || firstFrame !== f || !f.player.isPlaying) return;
        if (drawn(f.player) || ++f.ticks > 60) {
            firstFrame = null;
            f.player.pause();
        }
    });
    const fit = () => {
        if (!player) return;
        const native = scaleMode === 3 && meta;
        player.style.width = native ? meta.width + "px" : "100%";
        player.style.height = native ? meta.height + "px" : "100%";
    };
    // With no menu the player's own menu never opens.
    window.addEventListener("contextmenu", (e) => {
        if (!menu) { e.preventDefault(); e.stopImmediatePropagation(); }
    }, true);
    // The web engine may fail the player itself while it starts (a busy machine has seen its code fault):
    // the view is told, once a load, and starts the page again.
    let failedLoad = null;
    window.addEventListener("error", (e) => {
        if (!player || meta || failedLoad === player) return;
        failedLoad = player;
        send("failed", String(e.message));
    });
    window.quarnel = {
        load(url, background) {
            this.unload();
            paused = false;
            player = window.RufflePlayer.newest().createPlayer();
            stage.appendChild(player);
            const quiet = document.createElement("style");
            quiet.textContent = "#hardware-acceleration-modal, #play-button { display: none !important; }";
            player.shadowRoot.appendChild(quiet);
            const api = player.ruffle();
            api.addFSCommandHandler((command, args) => { send("fscommand", command, args); return true; });
            player.addEventListener("loadedmetadata", () => {
                meta = player.ruffle().metadata;
                fit();
                send("meta", meta.width, meta.height);
            });
            fit();
            // A movie's relative names (loadMovie("photo.jpg")) lead into its own folder, not the page's.
            const options = { url, base: new URL(".", url).href };
            if (background) options.backgroundColor = background;
            api.load(options);
            // A stop that comes while the movie loads holds: the player starts the movie on its own once loaded,
            // and is paused again right after a frame of it has been drawn.
            firstFrame = { player, background: background ? parseInt(background.slice(1), 16) : -1, ticks: 0 };
        },
        unload() {
            firstFrame = null;
            if (player) player.remove();
            player = null;
            meta = null;
        },
        // Until the movie's first picture is drawn the frame hook above pauses it: a player paused now, once
        // the movie has loaded, would never draw that picture.
        stop() {
            paused = true;
            if (player && !(firstFrame && firstFrame.player === player)) player.pause();
        },
        play() { paused = false; if (player) player.play(); },
        scale(mode) { scaleMode = mode; fit(); },
        menu(on) { menu = !!on; },
    };
    send("ready");
})();
</script></body></html>
)html";
}

} // namespace player_page
