#pragma once

class wxFrame;

// What the application asks of its main frame at start-up and when another start hands paths over.
class IMainFrame {
public:
    virtual ~IMainFrame() = default;
    virtual wxFrame* GetFrame() = 0;
    // Whether the resource gallery panel has a window; loading its contents.
    virtual bool HasResourceGallery() = 0;
    virtual void LoadResources() = 0;
};
