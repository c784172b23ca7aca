/*
 * Turns a list of play requests into one JSON file, runs a Node.js script on it in a child process
 * and reads that script's tab-separated output back into results. PlayAll leads the run: it picks
 * file names in a temporary folder of this process, writes the request, waits for the child under
 * a time limit, parses the output and loads the screenshots. Requests, screenshot paths and
 * results are matched by index, so their order must stay the same throughout. A failed run throws
 * PlayerError, while a movie that cannot be played just carries its reason in its own result.
 */
#include "tests/player/player_harness.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that node inherits
// this process's environment.
extern char** environ;

namespace quarnel::player {
namespace {

namespace fs = std::filesystem;

// Files of this process's runs (requests, results, default screenshots); removed when the process ends.
class RunFolder {
public:
    // Creates the folder on the first call. The lock keeps two threads from creating one each, and
    // m_path is set only after mkdtemp succeeds, so a call after a failure tries again.
    const fs::path& Path() {
        std::lock_guard lock(m_mutex);
        if (m_path.empty()) {
            std::string pattern = (fs::temp_directory_path() / "quarnel-player-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw PlayerError("cannot create a temporary folder for the player");
            m_path = pattern;
        }
        return m_path;
    }
    // Only makes up a name; the file itself is not created. One counter serves every stem, so a
    // first run with one default screenshot gets shot-0.png, request-1.json, result-2.txt and
    // log-3.txt, and runs in parallel threads never share a name.
    fs::path NewFile(const std::string& stem, const std::string& extension) {
        return Path() / (stem + "-" + std::to_string(m_counter++) + extension);
    }
    // Must not throw, so errors of the removal are dropped. An empty path means that no run ever
    // needed the folder.
    ~RunFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }

private:
    std::mutex m_mutex;
    fs::path m_path;
    // Atomic because NewFile increments it after Path() has released the lock.
    std::atomic<int> m_counter{0};
};

// The static is built on first use, even when threads race for it, and destroyed at normal process
// exit. Default screenshots therefore stay readable for as long as the tests run.
RunFolder& Folder() {
    static RunFolder folder;
    return folder;
}

std::string Number(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* EventType(PointerEvent::Kind kind) {
    switch (kind) {
    case PointerEvent::Kind::Move:
        return "move";
    case PointerEvent::Kind::Down:
        return "down";
    case PointerEvent::Kind::Up:
        return "up";
    case PointerEvent::Kind::Click:
        return "click";
    }
    // Reached only by a value outside the enumerators; the function must still return something
    // then.
    return "click";
}

// Expects one entry in `shots` for each request, empty where no picture is wanted. One movie
// played for three frames gives
// {"parallel":1,"movies":[{"swf":"/m/a.swf","frames":3,"seconds":0,"screenshot":"","events":[]}]}.
std::string RequestJson(const std::vector<PlayRequest>& requests, const std::vector<fs::path>& shots, int parallel) {
    std::string out = "{\"parallel\":" + std::to_string(parallel) + ",\"movies\":[";
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const PlayRequest& r = requests[i];
        if (i)
            out += ',';
        out += "{\"swf\":" + JsonString(fs::absolute(r.swf).string());
        // A positive time wins over the frame count. Both keys are written either way, with 0 for
        // the one not in use, and a frame count below 1 is raised to 1.
        if (r.seconds > 0)
            out += ",\"frames\":0,\"seconds\":" + Number(r.seconds);
        else
            out += ",\"frames\":" + std::to_string(r.frames < 1 ? 1 : r.frames) + ",\"seconds\":0";
        out += ",\"screenshot\":" + JsonString(shots[i].string());
        out += ",\"events\":[";
        for (std::size_t k = 0; k < r.events.size(); ++k) {
            const PointerEvent& e = r.events[k];
            if (k)
                out += ',';
            out +=
                std::string("{\"type\":\"") + EventType(e.kind) + "\",\"x\":" + Number(e.x) + ",\"y\":" + Number(e.y);
            // Writes either the time or the frame, never both. Time 0 is a valid moment, which is
            // why the default that selects the frame is -1.
            out += e.ms >= 0 ? ",\"ms\":" + Number(e.ms) : ",\"frame\":" + std::to_string(e.frame);
            out += '}';
        }
        out += "]}";
    }
    return out + "]}";
}

// A file that cannot be opened reads as empty text, so error messages can append the log without a
// check of their own.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs node with the script; returns its exit status, kills it when it outlives `limit`.
int RunNode(const std::vector<std::string>& args, const fs::path& log, std::chrono::seconds limit) {
    // The pointers refer to the strings in `args`, which outlive the spawn call; the list must end
    // with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child applies these actions in the order added. Standard error is duplicated from
    // standard output after that has been opened on the log; the other way round it would still go
    // to the parent's output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // There is no PATH search, so argv[0] must be a path to the program. Errors come back as the
    // return value and not in errno.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw PlayerError("cannot start " + args[0] + ": " + std::strerror(rc));

    // A steady clock, so setting the system time neither shortens nor stretches the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        // waitpid has no timeout of its own, hence the polling: 0 means still running, the pid
        // means finished, and an interrupted call is simply repeated in the next round.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            throw PlayerError(std::string("waiting for the player failed: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() > deadline) {
            // Chromium talks to node over a pipe and quits when node goes.
            kill(pid, SIGKILL);
            // Collects the killed child so that it does not remain as a zombie.
            waitpid(pid, &status, 0);
            throw PlayerError("the player run took longer than " + std::to_string(limit.count()) + " s:\n" +
                              ReadText(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Death by a signal is reported the way shells do it, SIGKILL (9) as 137. It is never 0, so
    // PlayAll takes it for a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads left to right, so an escaped backslash followed by n stays a backslash and an n instead of
// becoming a line feed. Any other escaped character stands for itself, and a lone backslash at the
// end is kept.
std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        char c = field[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Splits at the tabs before unescaping, so a tab inside a field, written as \t, does not split it.
// The result has at least one field even for an empty line, which lets ParseResults read f[0]
// unchecked; "trace" with a tab and nothing after it gives two fields, the second empty.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(Unescape(std::string_view(line).substr(start, tab - start)));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Text that does not start with a number gives 0, and anything after the number is ignored.
double ToDouble(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Each movie is a block: a "movie" line with its index, its records, then "end". The index decides
// the slot, so blocks may come in any order. Records outside a block, unknown kinds and wrong
// field counts throw, so a mismatch with the script shows at once instead of losing data.
std::vector<PlayResult> ParseResults(const std::string& text, std::size_t count) {
    std::vector<PlayResult> results(count);
    // Needed because an untouched PlayResult has an empty error and would count as played.
    std::vector<bool> seen(count, false);
    PlayResult* current = nullptr;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = Fields(line);
        const std::string& kind = f[0];
        if (kind == "movie" && f.size() == 2) {
            std::size_t index = std::stoul(f[1]);
            if (index >= count)
                throw PlayerError("the player reported an unknown movie " + f[1]);
            current = &results[index];
            seen[index] = true;
        } else if (!current) {
            throw PlayerError("unexpected player output: " + line);
        } else if (kind == "trace" && f.size() == 2) {
            current->traces.push_back(f[1]);
        } else if (kind == "fscommand" && f.size() == 3) {
            current->fscommands.push_back({f[1], f[2]});
        } else if (kind == "navigate" && f.size() == 4) {
            current->navigations.push_back({f[1], f[2], f[3]});
        } else if (kind == "stage" && f.size() == 6) {
            current->stageWidth = ToDouble(f[1]);
            current->stageHeight = ToDouble(f[2]);
            current->frameRate = ToDouble(f[3]);
            current->frameCount = static_cast<int>(ToDouble(f[4]));
            current->swfVersion = static_cast<int>(ToDouble(f[5]));
        } else if (kind == "screenshot" && f.size() == 2) {
            current->screenshotPath = f[1];
        } else if (kind == "problem" && f.size() == 2) {
            current->problems.push_back(f[1]);
        } else if (kind == "error" && f.size() == 2) {
            current->error = f[1];
        } else if (kind == "end") {
            current = nullptr;
        } else {
            throw PlayerError("unexpected player output: " + line);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!seen[i])
            throw PlayerError("the player gave no result for movie " + std::to_string(i));
    return results;
}

} // namespace

// The format must be set between the two libpng calls: it makes the library convert to four bytes
// per pixel whatever the file holds, and PNG_IMAGE_SIZE depends on it. A 550 x 400 picture takes
// 880000 bytes.
Image ReadPng(const fs::path& file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        throw std::runtime_error("cannot read PNG " + file.string() + ": " + png.message);
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot decode PNG " + file.string() + ": " + message);
    }
    image.pixels.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    return image;
}

std::vector<PlayResult> PlayAll(const std::vector<PlayRequest>& requests, int parallel) {
    if (requests.empty())
        return {};
    RunFolder& folder = Folder();
    std::vector<fs::path> shots;
    double movieSeconds = 0;
    for (const PlayRequest& r : requests) {
        shots.push_back(!r.screenshot               ? fs::path()
                        : !r.screenshotPath.empty() ? r.screenshotPath
                                                    : folder.NewFile("shot", ".png"));
        // An estimate that feeds only the time limit: frames count as if played at 12 a second,
        // and each pointer event adds one second.
        movieSeconds += (r.seconds > 0 ? r.seconds : r.frames / 12.0) + static_cast<double>(r.events.size());
    }
    const fs::path requestFile = folder.NewFile("request", ".json");
    const fs::path outputFile = folder.NewFile("result", ".txt");
    const fs::path logFile = folder.NewFile("log", ".txt");
    {
        // The inner block closes the file before node starts to read it.
        std::ofstream out(requestFile, std::ios::binary);
        out << RequestJson(requests, shots, parallel < 1 ? 1 : parallel);
        if (!out.flush())
            throw PlayerError("cannot write " + requestFile.string());
    }
    // Only a run that hangs reaches the limit: a loaded machine starts the browser and plays a movie several
    // times slower than an idle one, and the run ends as soon as it is done.
    const int lanes = std::max(1, std::min<int>(parallel, static_cast<int>(requests.size())));
    // Two minutes for the start, plus 30 s per movie and the movie time, shared among the lanes.
    // Seven movies with 2.2 s of movie time on four lanes get 120 + 212.2 / 4, cut to 173 s.
    const auto limit = std::chrono::seconds(
        120 + static_cast<long>((30.0 * static_cast<double>(requests.size()) + movieSeconds) / lanes));
    int status = RunNode({QUARNEL_PLAYER_NODE, QUARNEL_PLAYER_SCRIPT, "--modules", QUARNEL_PLAYER_MODULES, "--request",
                          requestFile.string(), "--output", outputFile.string()},
                         logFile, limit);
    if (status != 0)
        throw PlayerError("the player failed (exit " + std::to_string(status) + "):\n" + ReadText(logFile));
    std::vector<PlayResult> results = ParseResults(ReadText(outputFile), requests.size());
    // Failed movies and those without a screenshot are skipped. A picture that cannot be read
    // throws std::runtime_error from ReadPng, not PlayerError.
    for (PlayResult& r : results)
        if (r.Played() && !r.screenshotPath.empty())
            r.screenshot = ReadPng(r.screenshotPath);
    // After a throw above, these files stay until the folder goes at process exit. Default
    // screenshots are kept here because the results name their paths.
    std::error_code ignored;
    fs::remove(requestFile, ignored);
    fs::remove(outputFile, ignored);
    fs::remove(logFile, ignored);
    return results;
}

// PlayAll returns exactly one result per request, so front() exists.
PlayResult Play(const PlayRequest& request) {
    return PlayAll({request}, 1).front();
}

} // namespace quarnel::player
