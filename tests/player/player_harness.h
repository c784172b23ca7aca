#pragma once

// Plays SWF files in a real web Flash player (Ruffle, in headless Chromium) for tests.
//
//   quarnel::player::PlayRequest request;
//   request.swf = path;            // the movie
//   request.frames = 3;            // how many frames to play (or request.seconds)
//   auto result = quarnel::player::Play(request);
//   result.traces                  // the trace lines, as the real player prints them
//   result.navigations             // the pages the movie asked to open (URL, target), none opened
//   result.screenshot.At(x, y)     // a stage pixel after the last frame
//
// Movie time runs on a fake clock, so the same request plays the same frames however busy the machine is.
// Tests that call this carry the CTest label `player`.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnel::player {

// The browser or the harness itself failed (not one movie): Node.js, Chromium or the npm packages are missing,
// or the run timed out.
class PlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PointerEvent {
    enum class Kind { Move, Down, Up, Click };
    Kind kind = Kind::Click;
    double x = 0; // stage pixels (twips / 20) from the stage's top left corner
    double y = 0;
    int frame = 0;  // after frame `frame` (1-based) has run and before the next one, when ms < 0
    double ms = -1; // otherwise at this movie time in milliseconds
};

struct PlayRequest {
    std::filesystem::path swf;
    int frames = 1;     // play this many frames ...
    double seconds = 0; // ... or, when above zero, this much movie time
    std::vector<PointerEvent> events;
    bool screenshot = true;
    std::filesystem::path screenshotPath; // empty: a temporary file removed when the process ends
};

struct FsCommand {
    std::string command;
    std::string args;
    bool operator==(const FsCommand&) const = default;
};

// A page the movie asked the browser to open (getURL and its kin). None is opened: the movie plays on.
struct Navigation {
    std::string url;    // as the browser resolved it: a relative URL is made absolute against the movie's page
    std::string target; // the window the movie named ("_blank", "_self", a frame's name); empty when none
    std::string method; // "GET" or "POST"; a GET with the movie's variables has them in the URL's query
    bool operator==(const Navigation&) const = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels; // row by row from the top left
    Color At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

struct PlayResult {
    // Every line the real player would print: each trace (an empty trace is an empty line; a trace with line
    // breaks gives one line per break, CR and LF each ending a line) and each player warning as
    // "Warning: <text>", in order.
    std::vector<std::string> traces;
    std::vector<FsCommand> fscommands;
    // In the order the movie asked for them.
    std::vector<Navigation> navigations;
    std::filesystem::path screenshotPath;
    Image screenshot;
    // The movie's header as the player read it.
    double stageWidth = 0;
    double stageHeight = 0;
    double frameRate = 0;
    int frameCount = 0;
    int swfVersion = 0;
    // Player and page errors and warnings that are not the movie's own output, for diagnosis.
    std::vector<std::string> problems;
    // Why the movie could not be played; empty when it was.
    std::string error;

    bool Played() const { return error.empty(); }
};

PlayResult Play(const PlayRequest& request);

// Several movies in one browser, `parallel` pages at a time; results in request order.
std::vector<PlayResult> PlayAll(const std::vector<PlayRequest>& requests, int parallel = 4);

// A PNG file as 8-bit RGBA pixels; throws std::runtime_error when it cannot be read.
Image ReadPng(const std::filesystem::path& file);

} // namespace quarnel::player
