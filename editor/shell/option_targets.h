#pragma once

class CMovieModel;

// The movie document frame's side of the Design options: its stage tips and the canvas border of its movie.
class IDesignOptionTarget {
public:
    virtual ~IDesignOptionTarget() = default;
    virtual void ShowDesignTips(int show) = 0;
    virtual void SetTipsAtTopOfMouse(int atTop) = 0;
    virtual CMovieModel* GetMovie() = 0;
    // Repaints the whole stage (the element cache marked stale with 1).
    virtual void RedrawStageFull(int stale) = 0;
};

// What the Options sheet and ApplyDesignOptions apply the values to, beside the settings: the main
// frame installs its implementation; without one there is no main window and nothing to apply to.
class IOptionTargets {
public:
    virtual ~IOptionTargets() = default;
    virtual bool HasMainWindow() = 0;
    // The main window's active child frame when it is a movie document frame, else null.
    virtual IDesignOptionTarget* GetActiveMovieFrame() = 0;
    // Every open script view, then the Actions panel's editor.
    virtual void EnableAutoListMembers(int enable) = 0;
    virtual void ShowLineNumbers(int show) = 0;
    // When a timeline view is current: its vertical scroll bar updated, the layer list and the timeline
    // redrawn.
    virtual void RefreshTimelineView() = 0;
};

class NoOptionTargets : public IOptionTargets {
public:
    bool HasMainWindow() override { return false; }
    IDesignOptionTarget* GetActiveMovieFrame() override { return nullptr; }
    void EnableAutoListMembers(int) override {}
    void ShowLineNumbers(int) override {}
    void RefreshTimelineView() override {}
};

// The installed targets, or NoOptionTargets.
IOptionTargets& GetOptionTargets();
// Installs targets (null: none again); returns the previous ones.
IOptionTargets* SetOptionTargets(IOptionTargets* targets);

// Gives the active movie document frame the stored Design values: its design tips, the tips' position and
// its movie's canvas border. The stage view calls it once when it is first shown.
void ApplyDesignOptions();
