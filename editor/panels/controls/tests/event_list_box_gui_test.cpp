/*
 * Checks on a real window that an event list draws the right icon and text for each row. The panel
 * supplies the scripts, the list maps each row's key to an icon, and the test compares both
 * RowIcon and the pixels of a screenshot with a table of expected rows. The icons are flat squares
 * of two colours, so counting exact matches tells which one was drawn.
 */
#include "editor/panels/controls/event_list_box.h"
#include "tests/support/gui_test.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include <map>
#include <string>

namespace {

// The panel the list sits in: its map of event keys to scripts.
class ScriptsPanel : public wxPanel, public IEventScriptsSource {
public:
    explicit ScriptsPanel(wxWindow* parent) : wxPanel(parent) {}
    std::map<std::string, std::string> GetEventScripts() const override { return scripts; }
    std::map<std::string, std::string> scripts;
};

wxBitmap Square(const wxColour& colour) {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap is released from the DC so that the image list can use the finished picture.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

int CountColour(const wxImage& image, const wxRect& r, const wxColour& c) {
    int n = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            n += image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
    return n;
}

// Three rows: an event the panel does not have (no icon, no text), an event with an empty script (icon 1),
// and one with a script (icon 0); typing a script for the second turns its icon.
TEST(EventListBoxWindow, RowsShowTheirIconAndText) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Events", wxPoint(0, 0), wxSize(260, 140));
    auto* panel = new ScriptsPanel(frame);
    panel->scripts = {{"press", ""}, {"release", "stop();"}};
    wxImageList images(16, 16, false, 2);
    const wxColour withScript(0, 160, 0), empty(200, 0, 0);
    // The order fixes the indices the rows are checked against: 0 for a script, 1 for an empty
    // one.
    images.Add(Square(withScript));
    images.Add(Square(empty));
    auto* list = new CEventListBox(panel, 2041);
    list->SetSize(0, 0, 240, 100);
    list->SetImageList(&images);
    for (const char* key : {"dragOver", "press", "release"})
        list->SetItemString(list->AddRow(std::string("on ") + key), key);
    frame->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return list->IsShownOnScreen(); }));
    guitest::Yield(200);

    // A row number outside the list, below or above, gives an empty string.
    EXPECT_EQ(list->GetItemString(-1), "");
    EXPECT_EQ(list->GetItemString(7), "");
    EXPECT_EQ(list->GetItemString(1), "press");
    const struct Row {
        int row, icon;
        bool text;
    } rows[] = {{0, -1, false}, {1, 1, true}, {2, 0, true}};
    const wxImage shot = guitest::GrabWindow(list);
    guitest::SaveScreenshot(list, "event-rows");
    for (const Row& r : rows) {
        EXPECT_EQ(list->RowIcon(r.row), r.icon) << r.row;
        const wxRect rect = list->GetItemRect(static_cast<size_t>(r.row));
        EXPECT_EQ(rect.height, 20);
        const wxRect icon(rect.x + 4, rect.y + 2, 16, 16);
        // Each colour is tested for presence and absence alike, so row 0, with icon -1, must show
        // neither square.
        EXPECT_EQ(CountColour(shot, icon, withScript) > 150, r.icon == 0) << r.row;
        EXPECT_EQ(CountColour(shot, icon, empty) > 150, r.icon == 1) << r.row;
        // Text pixels: dark ones right of the icon column.
        const wxRect text(rect.x + 26, rect.y + 2, 100, 16);
        // The green square sums to 160 and would count as dark too, so the text area starts at 26,
        // past the icon's end at 20.
        int dark = 0;
        for (int y = text.y; y < text.GetBottom(); ++y)
            for (int x = text.x; x < text.GetRight(); ++x)
                dark += shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 200;
        EXPECT_EQ(dark > 5, r.text) << r.row;
    }

    // Only the panel's map changes and the list is merely repainted, so the new icon shows that
    // the list reads the scripts afresh and keeps no old state.
    panel->scripts["press"] = "play();";
    list->Refresh();
    guitest::Yield(100);
    EXPECT_EQ(list->RowIcon(1), 0);
    const wxImage after = guitest::GrabWindow(list);
    const wxRect rect = list->GetItemRect(1);
    EXPECT_GT(CountColour(after, wxRect(rect.x + 4, rect.y + 2, 16, 16), withScript), 150);
    frame->Destroy();
    // Destroy defers the deletion of a frame; the yield lets it happen while the local image list
    // still exists.
    guitest::Yield(50);
}

} // namespace
