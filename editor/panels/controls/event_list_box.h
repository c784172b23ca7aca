#pragma once

#include <wx/vlbox.h>

#include <map>
#include <string>
#include <vector>

class wxImageList;

// What the event list asks of the panel it sits in: a copy of its map from event key to script.
class IEventScriptsSource {
public:
    virtual ~IEventScriptsSource() = default;
    virtual std::map<std::string, std::string> GetEventScripts() const = 0;
};

// The Actions panel's list of events: each row shows a label and keeps a text of its own (the event key);
// the icon tells whether the parent panel's map holds a script for that key (icon 0) or not (icon 1). A row
// whose key the map does not hold shows neither icon nor text. Rows are 20 pixels high.
class CEventListBox : public wxVListBox {
public:
    explicit CEventListBox(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Not owned; null: no icons.
    void SetImageList(wxImageList* images) { m_images = images; }
    void ClearRows();
    // A row with that label at the end; its index.
    int AddRow(const std::string& label);
    void SetItemString(int row, const std::string& text);
    // The row's kept text; empty for a negative index or a row without one.
    std::string GetItemString(int row) const;
    // The icon the row shows now: 0 script, 1 none, -1 no icon.
    int RowIcon(int row) const;

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    const IEventScriptsSource* Source() const;

    struct Row {
        std::string label;
        std::string text;
    };
    std::vector<Row> m_rows;
    wxImageList* m_images = nullptr;
};
