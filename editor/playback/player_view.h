#pragma once

#include "editor/player_control/shockwave_flash.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class wxInputStream;
class wxWebView;
class wxWebViewEvent;
class wxWindowDestroyEvent;

// The player's files (its script, modules and licences) by name.
class IPlayerFiles {
public:
    virtual ~IPlayerFiles() = default;
    // A new stream over the file, or null when there is none of that name.
    virtual wxInputStream* Open(const std::string& name) const = 0;
};
// The files of a folder (the program folder's "Ruffle").
std::shared_ptr<const IPlayerFiles> FolderPlayerFiles(const std::filesystem::path& folder);
// Files held in memory for the life of the program (a projector carries its player).
std::shared_ptr<const IPlayerFiles> MemoryPlayerFiles(std::map<std::string, std::string_view> files);

// The movie player view: a web view showing the web player, which it serves, with the movie and the files
// beside it, through its own address scheme (player_page.h). The page reports FSCommands, traces and the
// movie's size through a script message handler.
class CMoviePlayerView : public IMoviePlayerView {
public:
    CMoviePlayerView(wxWindow* parent, const wxRect& rect, int controlId, std::shared_ptr<const IPlayerFiles> files);
    ~CMoviePlayerView() override;
    CMoviePlayerView(const CMoviePlayerView&) = delete;
    CMoviePlayerView& operator=(const CMoviePlayerView&) = delete;

    wxWindow* GetWindow() override;
    // The movie, which may load the files inside its own folder.
    void LoadMovie(const std::string& path) override;
    // The movie, which may load the files inside the folder given (a projector's movie is a private copy
    // elsewhere and loads what lies beside the projector).
    void LoadMovie(const std::string& path, const std::filesystem::path& folder);
    void StopMovie() override;
    void PlayMovie() override;
    void SetScaleMode(int mode) override;
    void SetMenu(bool on) override;
    void SetBackgroundColour(uint32_t rgb) override;
    void SetFSCommandHandler(FSCommandHandler handler) override { m_onFSCommand = std::move(handler); }
    void SetTraceHandler(TraceHandler handler) override { m_onTrace = std::move(handler); }

    // Whether the page is up, and the size of the movie playing (0 before its first frame).
    bool IsPageReady() const { return m_ready; }
    int MovieWidth() const { return m_movieWidth; }
    int MovieHeight() const { return m_movieHeight; }
    const std::string& MoviePath() const { return m_moviePath; }
    const std::filesystem::path& MovieFolder() const { return m_movieFolder; }

    // Used by the scheme handler.
    int Id() const { return m_id; }
    int LoadNumber() const { return m_load; }
    const IPlayerFiles& Files() const { return *m_files; }

private:
    void Run(const std::string& script);
    // The page again, with the movie and the settings it had, after the player failed while starting.
    void Restart();
    void OnMessage(wxWebViewEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    // Leaves the list of live views (the web view is going).
    void Forget();

    int m_id;
    std::shared_ptr<const IPlayerFiles> m_files;
    wxWebView* m_web = nullptr;
    bool m_ready = false;
    std::vector<std::string> m_pending;
    std::string m_moviePath;
    std::filesystem::path m_movieFolder;
    int m_load = 0;
    uint32_t m_background = 0;
    bool m_hasBackground = false;
    bool m_stopped = false; // stopped since the movie was loaded
    int m_scaleMode = -1;   // -1 until set
    int m_menu = -1;
    int m_restarts = 0; // of the page for the current movie
    int m_movieWidth = 0, m_movieHeight = 0;
    FSCommandHandler m_onFSCommand;
    TraceHandler m_onTrace;
};
