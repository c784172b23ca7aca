#pragma once

#include "model/element_location.h"

#include <string>

class wxWindow;

// A place in a movie that holds a script (timeline, layer, frame, instance, by ids).
class CScriptLocation : public CElementLocation {
public:
    CScriptLocation() = default;
    using CElementLocation::CElementLocation;
    explicit CScriptLocation(const CElementLocation& location) : CElementLocation(location) {}

    // Makes the place current through the stage: the current movie's timeline of that kind and id, then
    // the layer, frame and element as far as they still exist. 0 when the timeline no longer exists (or no
    // movie is current), and nothing changes then. The place's movie pointer is never used: a kept place
    // may outlive the movie it was made from.
    virtual int GoToLocation();
};

// One script handed to the compiler: its text written to a temporary file (or handed over in memory), the
// kind of code it is, and its place, so that a message leads back to it. The unit is the location pointer of the compile call, which
// every message carries back. Deleting the unit deletes its temporary file.
class CScriptCompileUnit : public CScriptLocation {
public:
    enum Mode { kModeNone = 0, kModeObjectScript = 1, kModeScriptFile = 2 };

    CScriptCompileUnit() = default;
    ~CScriptCompileUnit() override;
    CScriptCompileUnit(const CScriptCompileUnit&) = delete;
    CScriptCompileUnit& operator=(const CScriptCompileUnit&) = delete;

    // A script of the movie: the instance's handlers (clip actions, or button actions for a button), else
    // the frame's script, else the timeline's own (class) script. Writes it to a new temporary file; a
    // file the unit wrote before is deleted first. Throws quarnel::PathError or quarnel::FileError when
    // the file cannot be made or written.
    int SetObjectScript(CMovieModel* movie, CTimeline* timeline, CLayer* layer, CFrame* frame, CInstance* instance);
    // Fills the unit for a script of the movie as SetObjectScript does, but writes no file: the script's
    // text goes to `text`, for a compile from memory (a build, where nothing else reads the file).
    void SetObjectPlace(CMovieModel* movie, CTimeline* timeline, CLayer* layer, CFrame* frame, CInstance* instance,
                        std::string& text);
    // A script document's text under its path; returns 1.
    int SetFileScript(const std::string& fileName, const std::string& text);

    // The file the compiler reads.
    std::string GetSourceFile() const { return m_tempFileName; }
    // The code type (_CODE_TYPE) to compile it as: 1 clip actions, 2 button actions, 3 frame or class
    // script, 0 nothing.
    int GetLocationKind() const { return m_locationKind; }
    int GetMode() const { return m_mode; }
    bool IsClassScript() const { return m_classScript != 0; }
    // The start of a message's place column: "Scene = ..., Layer = ..., Frame = ..., " and the like, or
    // the script file's path.
    std::string GetLocationText() const;

    // Shows the script at the line (1-based) in the frame window that was active when its check or build
    // started: that frame is made the active document frame (nothing more when it cannot be, or is gone:
    // null); then a movie script's place is made current with the Actions panel's caret on the line (when
    // the place still exists), and a script file's view gets the caret on the line. Done through the editor's script
    // windows (script_windows.h); nothing without them.
    virtual void Activate(wxWindow* frame, int line);
    using CScriptLocation::Activate;

    // Deletes the temporary file now (the unit keeps its place): a build needs the file only while the
    // compiler reads it.
    void DeleteTempFile();

private:
    void WriteTempFile(const std::string& text);

    int m_locationKind = 0;
    int m_mode = kModeNone;
    std::string m_scriptFileName;
    std::string m_tempFileName;
    int m_classScript = 0;
    int m_written = 0;
};
