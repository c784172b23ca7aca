#pragma once

#include <wx/splitter.h>

// The movie document frame's splitter: its bar in the editor's colours, and a side-by-side split whose bar
// stays between 108 and 600 pixels from the left.
class CSplitterWndEx : public wxSplitterWindow {
public:
    static constexpr int kMinimumBar = 108;
    static constexpr int kMaximumBar = 600;

    CSplitterWndEx(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    // Where a drag to that position leaves the bar.
    static int AllowedPosition(int position, wxSplitMode mode);

protected:
    int OnSashPositionChanging(int newSashPosition) override;
    void DrawSash(wxDC& dc) override;
};
