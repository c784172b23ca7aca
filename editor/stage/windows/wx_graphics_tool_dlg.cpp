/*
 * Builds the editor's tools panel and keeps its look in step with m_state, which decides what is
 * pressed, enabled and shown. A click or a number edit goes into m_state first, and SyncLook then
 * copies the whole state back onto the controls. The panel is also the host that m_state was built
 * with, so the host overrides towards the end carry the state's decisions to the movie, the main
 * frame and the properties pane. Controls are looked up by id in m_controls, which the constructor
 * must fill before the first SyncLook, because SyncLook uses the results without a null check.
 */
#include "editor/stage/windows/wx_graphics_tool_dlg.h"

#include "editor/document/document_shell.h"
#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/registered_messages.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace {

// A row gives the window id, the picture number for ToolPanelIcon and the tooltip. For the shape
// button the icon and tip hold only until the first SyncLook, which replaces both with those of
// the current shape.
struct ToolButton {
    int id;
    int icon;
    const char* tip;
};

// The tool buttons with their icons and tips (strings 3004-3022; the shape button's tip follows its shape).
constexpr ToolButton kButtons[] = {
    {1088, 0, "Transform (V)"},       {1089, 1, "Reshape (A)"},      {1090, 2, "Line (N)"},
    {1091, 3, "Pencil (Y)"},          {1092, 4, "Oval (O)"},         {1093, 5, "Rectangle (R)"},
    {1094, 10, "Pen (P)"},            {1095, 11, "Text (T)"},        {1096, 12, "Ink Bottle (I)"},
    {1097, 13, "Paint Bucket (K)"},   {1098, 14, "Fill Transform (F)"}, {1099, 15, "Eyedropper Tool (B)"},
    {1100, 20, "Zoom In (Z)"},        {1101, 21, "Zoom Out (U)"},    {1102, 22, "Hand (H)"},
    {1103, 23, "Lock Current Tool (E)"},
};
// Indexed by FlyoutShape() - 1, so the order must follow the shape numbers, which start at 1:
// shape 3 reads index 2, the polygon tip.
constexpr const char* kShapeTips[] = {"Rectangle (R)", "Round Rectangle (D)", "Polygon (L)", "Star (S)"};
// An index means the same field in kEditIds, kArrowIds, m_edits, m_arrows and the values arrays: 0
// is the radius, 1 the sides, 2 the points. OnEditChanged also uses these indexes as plain
// numbers, so a new order has to be made everywhere at once.
constexpr int kEditIds[3] = {ToolPanelState::kRadiusEdit, ToolPanelState::kSidesEdit, ToolPanelState::kPointsEdit};
constexpr int kArrowIds[3] = {1303, 1304, 1305};
// The separators and the label have ids of their own so that SyncLook can find them through
// Control() and hide them with their rows.
constexpr int kOptionSeparator = 2100, kDrawAsLabel = 2101, kDrawAsSeparator = 2102;

// Draws one picture in the coordinates of a 20 x 20 bitmap. Each picture starts with a black pen
// and a transparent brush, so shapes come out as outlines unless their case sets the black brush.
// A number without a case, such as 6 or 24, draws nothing and leaves the plain background.
void DrawGlyph(wxDC& dc, int icon) {
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (icon) {
    case 0: { // arrow
        const wxPoint arrow[] = {{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}};
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawPolygon(7, arrow);
        break;
    }
    case 1: { // hollow arrow with a point
        const wxPoint arrow[] = {{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}};
        dc.DrawPolygon(7, arrow);
        dc.DrawRectangle(14, 3, 3, 3);
        break;
    }
    case 2:
        dc.DrawLine(3, 17, 17, 3);
        break;
    case 3: {
        const wxPoint stroke[] = {{3, 14}, {6, 6}, {9, 12}, {12, 15}, {15, 8}, {17, 4}};
        dc.DrawLines(6, stroke);
        break;
    }
    case 4:
        dc.DrawEllipse(3, 5, 15, 11);
        break;
    case 5:
        dc.DrawRectangle(3, 5, 15, 11);
        break;
    // No row of kButtons uses 8 or 9. In this panel only the number from ShapeIcon() can ask for
    // them.
    case 8: {
        const wxPoint hexagon[] = {{10, 3}, {17, 7}, {17, 13}, {10, 17}, {3, 13}, {3, 7}};
        dc.DrawPolygon(6, hexagon);
        break;
    }
    case 9: {
        const wxPoint star[] = {{10, 2}, {12, 8}, {18, 8}, {13, 12}, {15, 18}, {10, 14}, {5, 18}, {7, 12}, {2, 8}, {8, 8}};
        dc.DrawPolygon(10, star);
        break;
    }
    case 10: { // pen nib
        const wxPoint nib[] = {{10, 2}, {15, 12}, {10, 17}, {5, 12}};
        dc.DrawPolygon(4, nib);
        dc.DrawLine(10, 2, 10, 12);
        break;
    }
    case 11:
        dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_ROMAN).Bold()));
        dc.DrawText("A", 5, 2);
        break;
    case 12: // ink bottle
        dc.DrawRectangle(5, 8, 10, 9);
        dc.DrawRectangle(8, 4, 4, 4);
        break;
    case 13: { // bucket
        const wxPoint bucket[] = {{4, 8}, {12, 4}, {16, 12}, {8, 16}};
        dc.DrawPolygon(4, bucket);
        // The brush turns black only after the bucket is drawn, so the bucket stays an outline and
        // just the drop is filled.
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawCircle(16, 16, 2);
        break;
    }
    case 14: // fill transform
        dc.DrawRectangle(4, 4, 12, 12);
        dc.DrawCircle(10, 10, 3);
        break;
    case 15: // eyedropper
        dc.DrawLine(4, 16, 13, 7);
        dc.DrawLine(5, 16, 14, 7);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawCircle(15, 5, 3);
        break;
    case 20:
    case 21: // magnifier with + or -
        dc.DrawCircle(8, 8, 5);
        dc.DrawLine(12, 12, 17, 17);
        dc.DrawLine(6, 8, 11, 8);
        // Both magnifiers share the horizontal stroke. Icon 20 adds the vertical one, which turns
        // the minus into a plus.
        if (icon == 20)
            dc.DrawLine(8, 6, 8, 11);
        break;
    case 22: // hand
        dc.DrawRoundedRectangle(5, 7, 10, 10, 3);
        for (int x : {6, 9, 12})
            dc.DrawLine(x, 3, x, 8);
        break;
    case 23: // padlock
        dc.DrawRectangle(5, 9, 10, 8);
        // DrawArc runs anticlockwise from (13, 9) to (7, 9) around (10, 9), which gives the upper
        // half circle. Swapping the two end points would draw the shackle downwards, into the body
        // of the lock.
        dc.DrawArc(13, 9, 7, 9, 10, 9);
        break;
    case 25: // the option row's marker
        dc.DrawLine(4, 10, 16, 10);
        break;
    case 26:
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawEllipse(4, 5, 12, 10);
        break;
    case 27:
        dc.DrawRectangle(3, 3, 14, 14);
        // Set after the square, so that the square stays hollow around the filled ellipse.
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawEllipse(6, 6, 8, 8);
        break;
    default:
        break;
    }
}

} // namespace

// Paints a new bitmap on each call, in the order background, glyph, frame. The pressed look is a
// bluish background plus a dark frame along the edge; the glyph itself is the same in both states.
wxBitmap ToolPanelIcon(int icon, bool pressed) {
    wxBitmap bitmap(20, 20);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(pressed ? wxColour(0xC0, 0xC8, 0xD8) : wxColour(0xF0, 0xF0, 0xF0)));
    dc.Clear();
    DrawGlyph(dc, icon);
    if (pressed) {
        dc.SetPen(wxPen(wxColour(0x40, 0x40, 0x40), 1));
        // The glyph may have left the black brush selected, as icon 0 does. Without this reset the
        // frame's rectangle would be filled and cover the whole picture.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 20, 20);
    }
    // The bitmap has to be released from the memory DC before it is handed out, since a bitmap
    // still selected into a DC should not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CGraphicsToolDlg::CGraphicsToolDlg(wxWindow* parent) : wxPanel(parent, PanelDialogs::kTools) {
    SetName("CGraphicsToolDlg");
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns with gaps of 2 pixels, so the sixteen buttons fill eight rows in table order.
    auto* grid = new wxGridSizer(2, 2, 2);
    for (const ToolButton& b : kButtons) {
        wxBitmapButton* button = nullptr;
        // The shape button alone is a CShowMenuButton and is also handed the panel. It is still a
        // wxBitmapButton, which SyncLook relies on when it casts the controls of all kButtons ids.
        if (b.id == ToolPanelState::kShape)
            button = new CShowMenuButton(this, b.id, ToolPanelIcon(b.icon, false), *this);
        else
            button = new wxBitmapButton(this, b.id, ToolPanelIcon(b.icon, false), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(b.tip);
        m_controls[b.id] = button;
        grid->Add(button, 0, wxALIGN_CENTER);
    }
    top->Add(grid, 0, wxALL, 2);

    auto* optionLine = new wxStaticLine(this, kOptionSeparator);
    m_controls[kOptionSeparator] = optionLine;
    top->Add(optionLine, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    auto* optionRow = new wxBoxSizer(wxHORIZONTAL);
    auto* marker = new wxBitmapButton(this, ToolPanelState::kOptionMarker, ToolPanelIcon(25, false), wxDefaultPosition,
                                      wxDefaultSize, wxBU_EXACTFIT);
    m_controls[ToolPanelState::kOptionMarker] = marker;
    optionRow->Add(marker, 0, wxALIGN_CENTER_VERTICAL);
    // Start values and lower limits by field index: radius 1 from 1, sides 6 from 3, points 5 from
    // 3. All three stop at 50. Each slider gets the same range and start as its field, and the
    // field itself, so the field must be created first.
    const int values[3] = {1, 6, 5}, minima[3] = {1, 3, 3};
    for (int k = 0; k < 3; ++k) {
        m_edits[k] = new CNumberEdit(this, kEditIds[k], wxDefaultPosition, wxSize(34, -1));
        m_edits[k]->InitDouble(values[k], minima[k], 50, 0, NumberEditMode::Integer, false);
        m_arrows[k] = new CSliderStatic(this, kArrowIds[k]);
        m_arrows[k]->Setup(minima[k], 50, values[k], m_edits[k], true);
        m_controls[kEditIds[k]] = m_edits[k];
        m_controls[kArrowIds[k]] = m_arrows[k];
        optionRow->Add(m_edits[k], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        optionRow->Add(m_arrows[k], 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(optionRow, 0, wxLEFT, 2);

    auto* drawAsLine = new wxStaticLine(this, kDrawAsSeparator);
    m_controls[kDrawAsSeparator] = drawAsLine;
    top->Add(drawAsLine, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    m_drawAsLabel = new wxStaticText(this, kDrawAsLabel, "Draw As:");
    m_controls[kDrawAsLabel] = m_drawAsLabel;
    top->Add(m_drawAsLabel, 0, wxLEFT, 4);
    auto* drawAs = new wxBoxSizer(wxHORIZONTAL);
    // SyncLook names pictures 26 and 27 again for these two buttons, so a changed icon number has
    // to be changed there too.
    const struct {
        int id, icon;
        const char* tip;
    } drawAsButtons[] = {{ToolPanelState::kDrawAsShape, 26, "Draw as Shape"},
                         {ToolPanelState::kDrawAsGraphics, 27, "Draw as Graphics"}};
    for (const auto& b : drawAsButtons) {
        auto* button = new wxBitmapButton(this, b.id, ToolPanelIcon(b.icon, false), wxDefaultPosition,
                                          wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(b.tip);
        m_controls[b.id] = button;
        drawAs->Add(button, 0, wxALL, 1);
    }
    top->Add(drawAs, 0, wxLEFT, 2);
    SetSizer(top);

    // Command events climb from the child controls to the panel, so one binding here serves all
    // buttons and one all fields. Binding after the fields were set up keeps anything sent during
    // that setup away from the handlers.
    Bind(wxEVT_BUTTON, &CGraphicsToolDlg::OnCommand, this);
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, &CGraphicsToolDlg::OnEditChanged, this);
    // The state is reset before the sync, so the start values given to the controls above yield to
    // those of m_state wherever they differ.
    m_state.Reset();
    SyncLook();
}

// The flyout goes while the panel's own members still exist. If OnShapeFlyoutDestroyed has already
// cleared m_flyout, there is nothing left to destroy.
CGraphicsToolDlg::~CGraphicsToolDlg() {
    if (m_flyout)
        m_flyout->Destroy();
}

// Returns null for an id that the constructor did not register. The map only points at the
// windows; as children of the panel they are destroyed by wxWidgets.
wxWindow* CGraphicsToolDlg::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Writes every control from m_state, whatever has changed, so a caller only has to change the
// state first and then call this.
void CGraphicsToolDlg::SyncLook() {
    // While this is set, OnEditChanged ignores value notices, so writing a field below cannot feed
    // back into m_state and start another sync. It is a flag and not a counter: a nested call
    // would clear it too early.
    m_syncing = true;
    for (const ToolButton& b : kButtons) {
        auto* button = static_cast<wxBitmapButton*>(Control(b.id));
        const int icon = b.id == ToolPanelState::kShape ? m_state.ShapeIcon() : b.icon;
        button->SetBitmap(ToolPanelIcon(icon, m_state.IsPressed(b.id)));
        button->Enable(m_state.IsEnabled(b.id));
    }
    // The clamp keeps the index inside the four tips: a shape number of 0 gives the first tip and
    // 7 would give the last.
    static_cast<wxBitmapButton*>(Control(ToolPanelState::kShape))
        ->SetToolTip(kShapeTips[std::clamp(m_state.FlyoutShape(), 1, 4) - 1]);
    for (int id : {int(ToolPanelState::kDrawAsShape), int(ToolPanelState::kDrawAsGraphics)}) {
        auto* button = static_cast<wxBitmapButton*>(Control(id));
        button->SetBitmap(ToolPanelIcon(id == ToolPanelState::kDrawAsShape ? 26 : 27, m_state.IsPressed(id)));
        button->Show(m_state.IsDrawAsShown());
        button->Enable(m_state.IsEnabled(id));
    }
    Control(kDrawAsLabel)->Show(m_state.IsDrawAsShown());
    Control(kDrawAsSeparator)->Show(m_state.IsDrawAsShown());
    // Row number 1 means that there are no options to show, so the marker and its separator are
    // hidden; any other number shows them.
    const bool row = m_state.OptionRow() != 1;
    Control(ToolPanelState::kOptionMarker)->Show(row);
    // The marker is a button only by class. Keeping it disabled makes it a plain picture that
    // cannot be clicked.
    Control(ToolPanelState::kOptionMarker)->Enable(false);
    Control(kOptionSeparator)->Show(row);
    for (int k = 0; k < 3; ++k) {
        // The state is asked about the field's id only, and the slider beside it follows the
        // answer.
        const bool shown = m_state.IsShown(kEditIds[k]);
        m_edits[k]->Show(shown);
        m_arrows[k]->Show(shown);
        m_edits[k]->Enable(m_state.IsEnabled(kEditIds[k]));
        m_arrows[k]->Enable(m_state.IsEnabled(kEditIds[k]));
    }
    const int values[3] = {m_state.Radius(), m_state.Sides(), m_state.Points()};
    // Only a field that differs from the state is written. After 8 is typed as the sides and the
    // state holds 8, the field is left alone, so the typing is not disturbed; if the state holds
    // another number, field and slider both go to that one.
    for (int k = 0; k < 3; ++k)
        if (m_edits[k]->GetInt() != values[k]) {
            m_edits[k]->SetInt(values[k], false, false);
            m_arrows[k]->SetPos(values[k]);
        }
    // Show() alone does not move anything. The sizers skip hidden controls, so a new layout closes
    // the gaps or makes room again.
    Layout();
    m_syncing = false;
}

// OnButton returns false for a click the state did not handle. Skip() then lets the event travel
// on to other handlers, while a handled click ends here.
void CGraphicsToolDlg::OnCommand(wxCommandEvent& event) {
    if (m_state.OnButton(event.GetId()))
        SyncLook();
    else
        event.Skip();
}

// Passes the new number to the state by field id, then syncs so that the controls show what the
// state made of it. Notices during a sync and those from other ids are dropped without Skip(), so
// they do not reach the parent windows.
void CGraphicsToolDlg::OnEditChanged(wxCommandEvent& event) {
    if (m_syncing)
        return;
    switch (event.GetId()) {
    case ToolPanelState::kRadiusEdit:
        m_state.OnRadiusChanged(m_edits[0]->GetInt());
        break;
    case ToolPanelState::kSidesEdit:
        m_state.OnSidesChanged(m_edits[1]->GetInt());
        break;
    case ToolPanelState::kPointsEdit:
        m_state.OnPointsChanged(m_edits[2]->GetInt());
        break;
    default:
        return;
    }
    SyncLook();
}

// EnableControls also comes through here, with any non-zero number meaning enable. The sliders are
// repainted explicitly after the sync.
void CGraphicsToolDlg::EnableTools(bool enable) {
    m_state.EnableTools(enable);
    SyncLook();
    for (CSliderStatic* arrow : m_arrows)
        arrow->Refresh();
}

void CGraphicsToolDlg::RestoreTool() {
    m_state.RestoreTool();
    SyncLook();
}

bool CGraphicsToolDlg::IsToolButtonEnabled(int buttonId) const {
    return m_state.IsEnabled(buttonId);
}

void CGraphicsToolDlg::PressButton(int buttonId) {
    // As a click on the button: a disabled one does nothing.
    if (!m_state.IsEnabled(buttonId))
        return;
    // There is no event to pass on here, so a false result simply leaves the controls as they are.
    if (m_state.OnButton(buttonId))
        SyncLook();
}

void CGraphicsToolDlg::OnTransform() {
    PressButton(ToolPanelState::kTransform);
}

void CGraphicsToolDlg::OnReshape() {
    PressButton(ToolPanelState::kReshape);
}

// Unlike PressButton, this does not ask whether the button is enabled, and it syncs every time.
void CGraphicsToolDlg::OnLockCurrentTool() {
    m_state.OnLockCurrentTool();
    SyncLook();
}

void CGraphicsToolDlg::ShowRectangleOptions() {
    m_state.ShowRectangleToolOptions();
    SyncLook();
}

void CGraphicsToolDlg::ShowRoundRectangleOptions() {
    m_state.ShowRoundRectangleToolOptions();
    SyncLook();
}

// The IToolButtons names are one step off: its ShowShapeOptions ends up here, while its
// ShowPolygonOptions goes to ShowStarToolOptions.
void CGraphicsToolDlg::ShowPolygonToolOptions() {
    m_state.ShowPolygonToolOptions();
    SyncLook();
}

void CGraphicsToolDlg::ShowStarToolOptions() {
    m_state.ShowStarToolOptions();
    SyncLook();
}

// Without a flyout, or with any row other than Round Rectangle marked, the plain rectangle options
// are shown.
void CGraphicsToolDlg::UpdateShapeToolOptions() {
    // The flyout's Rectangle and Round Rectangle rows.
    if (m_flyout && m_flyout->GetMarkedRow() == ToolPanelState::kRoundRectangle)
        ShowRoundRectangleOptions();
    else
        ShowRectangleOptions();
}

// Sets the lock button only, in spite of the general name; any non-zero state counts as pressed.
void CGraphicsToolDlg::SetToolButtonState(int32_t state) {
    m_state.SetLockPressed(state != 0);
    SyncLook();
}

void CGraphicsToolDlg::OpenShapeFlyout() {
    // Made once, then only shown and hidden until the panel goes.
    if (!m_flyout)
        m_flyout = new CToolsPopMenuPane(this, *this);
    // The offset is measured from the panel's client corner and converted at each opening, so the
    // flyout follows a panel that has moved. With that corner at (200, 100) on the screen it opens
    // at (261, 170).
    const wxPoint at = ClientToScreen(wxPoint(61, 70));
    m_flyout->ShowAt(at.x, at.y);
}

// ---- What the panel does to the editor ----

void CGraphicsToolDlg::SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool repaint) {
    ::SelectTool(tool, subTool, clearSelection, repaint);
}

// Looks for the properties pane, whatever the name suggests, and answers false when there is no
// main frame.
bool CGraphicsToolDlg::HasToolsPane() const {
    CMainFrame* frame = CMainFrame::Get();
    return frame && frame->FindDockPane(MainFramePanes::kProperties) != nullptr;
}

void CGraphicsToolDlg::ShowPropertiesPages(int first, int second) {
    GetDocumentShell().ShowPropertiesPages(first, second);
}

// Goes from the main frame to the properties pane and on to the panel inside it. If the frame or
// the pane is absent, or the panel is not a stroke and fill panel, nothing is set and false tells
// the caller so.
bool CGraphicsToolDlg::SetStrokeFillToolMode(int mode) {
    CMainFrame* frame = CMainFrame::Get();
    CDockPane* pane = frame ? frame->FindDockPane(MainFramePanes::kProperties) : nullptr;
    auto* shape = pane ? PanelAs<IStrokeFillPanel>(pane->GetChild()) : nullptr;
    if (!shape)
        return false;
    shape->SetToolMode(mode);
    return true;
}

void CGraphicsToolDlg::ApplyPaintBucketSetting() {
    // The bucket pours what the stroke and fill pane shows: the pane applies it as it stands.
    if (IShapePane* shape = GetMoviePane(&IMainFrame::GetShapePane))
        shape->ApplyToSelection(1);
}

// In the forwarders of this section the leading :: picks the free function of the same name.
// Without it the member would call itself without end.
void CGraphicsToolDlg::SetLockCurrentTool(int32_t state) {
    ::SetLockCurrentTool(state);
}

void CGraphicsToolDlg::SetDrawAsMode(int32_t mode) {
    ::SetDrawAsMode(mode);
}

// Answers -1 when no movie is open.
int32_t CGraphicsToolDlg::CurrentDrawAsMode() const {
    const CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_toolOptions[2] : -1;
}

void CGraphicsToolDlg::SetRectangleCornerRadius(int32_t radius) {
    ::SetRectangleCornerRadius(radius);
}

void CGraphicsToolDlg::SetPolygonSides(int32_t sides) {
    ::SetPolygonSides(sides);
}

void CGraphicsToolDlg::SetStarPoints(int32_t points) {
    ::SetStarPoints(points);
}

void CGraphicsToolDlg::SetShapeOptionMode(int mode) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetShapeOptionMode(mode);
}

// Only registers the factory; a panel is created each time the factory is called. The document
// argument is not used.
void InstallToolsPanel() {
    SetPanelFactory(PanelDialogs::kTools,
                    [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CGraphicsToolDlg(parent); });
}
