/*
 * Shows the layer list in a window and turns wxWidgets events into calls on LayerViewCore, which
 * holds the rules. Painting has two stages: Paint draws the rows into m_image, and OnPaint puts
 * that image on the screen with the drop line inverted over it, so a drag can move the line
 * without drawing the rows again. Mouse handlers pass coordinates to the core and then read its
 * drag state to capture the pointer or repaint. The core calls back through the host methods for a
 * redraw and to bracket stage edits.
 */
#include "editor/panels/layer_view.h"

#include "editor/frames/movie_frame.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/panels/timeline_pictures.h"
#include "editor/panels/timeline_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/timeline.h"
#include "platform/draw_context.h"

#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <memory>

namespace {

using CommandIds::Cmd;

// The lowest byte becomes the first channel and alpha is fixed at 255: 0xFBF8F3 gives 243, 248,
// 251.
uint32_t Pixel(uint32_t colour) {
    return quarnel::PremultipliedFrom({uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255});
}

// The picture with the drop line inverted over its two pixel rows (y − 1 and y).
wxBitmap ToBitmap(const quarnel::PixelBuffer& image, int lineY, int lineLeft, int lineRight) {
    wxImage out(image.Width(), image.Height(), false);
    unsigned char* rgb = out.GetData();
    for (int y = 0; y < image.Height(); ++y) {
        // A lineY of 0 stands for no line. Across, the line runs from lineLeft up to but not
        // including lineRight.
        const bool onLine = lineY != 0 && (y == lineY || y == lineY - 1);
        for (int x = 0; x < image.Width(); ++x) {
            const quarnel::Rgba c = image.PixelRgba(x, y);
            const bool invert = onLine && x >= lineLeft && x < lineRight;
            *rgb++ = invert ? 255 - c.r : c.r;
            *rgb++ = invert ? 255 - c.g : c.g;
            *rgb++ = invert ? 255 - c.b : c.b;
        }
    }
    return wxBitmap(out);
}

constexpr int kCommands[] = {CTimeLineView::kCut,       CTimeLineView::kCopy,        CTimeLineView::kPaste,
                             CTimeLineView::kRemove,    CTimeLineView::kMoveUp,      CTimeLineView::kMoveDown,
                             CTimeLineView::kReplace,   CTimeLineView::kLock,        CTimeLineView::kUnlock,
                             CTimeLineView::kPlaySound, CTimeLineView::kRemoveSound, CTimeLineView::kSoundInformation};

} // namespace

CLayerView::CLayerView(wxWindow* parent, wxDocument* document)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_document(document) {
    // OnPaint covers the whole window itself, so the background must not be erased first, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLayerView::OnPaint, this);
    Bind(wxEVT_SIZE, &CLayerView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CLayerView::OnLeftDown, this);
    // A double click is one click: its second press does nothing more.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_UP, &CLayerView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CLayerView::OnMotion, this);
    Bind(wxEVT_RIGHT_UP, &CLayerView::OnRightUp, this);
    // The menu opens from the right button's release, after the row there became current.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    Bind(wxEVT_MOUSEWHEEL, &CLayerView::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CLayerView::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLayerView::OnCaptureLost, this);
    // Each id is bound to both its handler and its enabling rule; a command left out of the table
    // would never reach OnCommand.
    for (int id : kCommands) {
        Bind(wxEVT_MENU, &CLayerView::OnCommand, this, Cmd(id));
        Bind(wxEVT_UPDATE_UI, &CLayerView::OnUpdateCommand, this, Cmd(id));
    }
}

// Looked up on each call and not kept, since another timeline may be current by the next one.
CTimelineGrid* CLayerView::Grid() const {
    return m_document ? GetCurrentTimelineGrid() : nullptr;
}

wxWindow* CLayerView::ButtonBarWindow() const {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    return frame ? frame->GetButtonBar() : nullptr;
}

// Outside a movie frame the window's own visibility answers instead.
bool CLayerView::IsTimelineShown() const {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    return frame ? frame->IsTimelineShown() : IsShown();
}

// False means there is no stage to draw on, and the caller must then skip both its drawing and
// EndStageEdit. The count lets EndStageEdit end just the edits that were begun here.
bool CLayerView::BeginStageEdit(int kind) {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    IMovieFrameStage* stage = frame ? PanelAs<IMovieFrameStage>(frame->GetStage()) : nullptr;
    if (!stage)
        return false;
    stage->BeginEditOperation(kind);
    ++m_stageEdits;
    return true;
}

void CLayerView::EndStageEdit() {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    IMovieFrameStage* stage = frame ? PanelAs<IMovieFrameStage>(frame->GetStage()) : nullptr;
    if (stage && m_stageEdits > 0) {
        --m_stageEdits;
        stage->EndEditOperation();
    }
}

// ---- Painting ----

void CLayerView::Redraw() {
    // On screen, Update runs the pending paint before this returns. Off screen no paint comes, so
    // the rows are refreshed directly and their positions stay usable for hit tests and move
    // rules.
    m_fullRepaint = true;
    if (IsShownOnScreen()) {
        wxWindow::Refresh(false);
        Update();
    } else if (CTimelineGrid* grid = Grid()) {
        grid->RefreshRows();
    }
}

void CLayerView::Paint() {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (m_image.Width() != size.x || m_image.Height() != size.y)
        m_image = quarnel::PixelBuffer(size.x, size.y);
    m_image.Fill(Pixel(0xFBF8F3));
    CTimelineGrid* grid = Grid();
    if (grid) {
        LoadTimelinePictures(*grid);
        // While the layout is held, the rows are drawn with the positions they already have.
        if (!m_core.m_holdLayout) {
            grid->SetLayerPaneRect(GetCurrentTimeline(), 0, 0, size.x + 1, size.y + 1);
            grid->RefreshRows();
        }
        quarnel::DrawContext dc(m_image);
        grid->DrawLayerRows(dc);
    }
    // The move rules read row positions, so the buttons are updated after the rows have been
    // refreshed.
    UpdateMoveButtons();
    UpdateRemoveButton();
}

void CLayerView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!m_document)
        return;
    const wxSize size = GetClientSize();
    // When neither the content nor the size has changed, the kept image is reused; this is the
    // path a moving drop line takes.
    if (m_fullRepaint || m_image.Width() != size.x || m_image.Height() != size.y) {
        m_fullRepaint = false;
        Paint();
    }
    if (!m_image.IsEmpty())
        dc.DrawBitmap(ToBitmap(m_image, m_core.m_drawnLineY, m_core.m_dropLineLeft, m_core.m_dropLineRight), 0, 0);
}

void CLayerView::OnSize(wxSizeEvent& event) {
    m_fullRepaint = true;
    event.Skip();
}

void CLayerView::UpdateMoveButtons() {
    wxWindow* bar = ButtonBarWindow();
    if (!bar)
        return;
    if (wxWindow* up = bar->FindWindow(CTMBTNDlg::kMoveUp))
        up->Enable(m_core.CanMoveLayerUp());
    if (wxWindow* down = bar->FindWindow(CTMBTNDlg::kMoveDown))
        down->Enable(m_core.CanMoveLayerDown());
}

void CLayerView::UpdateRemoveButton() {
    // The cast gives null for a missing bar as well as for a window of another kind.
    if (auto* bar = dynamic_cast<ITimelineButtonBar*>(ButtonBarWindow()))
        bar->UpdateRemoveButton(m_core.IsRemoveButtonEnabled());
}

// ---- Mouse and keys ----

void CLayerView::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const wxSize size = GetClientSize();
    m_core.LeftDown(event.GetX(), event.GetY(), size.x, size.y);
    // With the capture, motion and the release still arrive when the pointer leaves the window.
    // Rows that cannot be dragged leave m_dragArmed unset and need none.
    if (m_core.m_dragArmed && !HasCapture())
        CaptureMouse();
}

void CLayerView::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (!m_core.m_dragArmed || !event.LeftIsDown())
        return;
    // DragMove answers true when the line differs from the one on screen. It is copied to
    // m_drawnLineY before the repaint because OnPaint draws that value.
    if (m_core.DragMove(event.GetY())) {
        m_core.m_drawnLineY = m_core.m_dropLineY;
        wxWindow::Refresh(false);
        Update();
    }
}

void CLayerView::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    // Read before LeftUp, which resets it after a drag; the repaint below then takes the line off
    // the screen.
    const bool lineShown = m_core.m_drawnLineY != 0;
    m_core.LeftUp(event.GetX(), event.GetY());
    if (lineShown) {
        wxWindow::Refresh(false);
        Update();
    }
}

// wxWidgets requires this handler of a window that captures the mouse. The capture is already
// gone, so nothing is released here. With the drag flags cleared, a later LeftUp finds neither a
// move nor a click to finish.
void CLayerView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag ends where it is, without a drop.
    m_core.m_dropTarget = nullptr;
    m_core.m_dragArmed = m_core.m_dragMoved = m_core.m_clickOnSelected = false;
    m_core.m_drawnLineY = m_core.m_dropLineY = 0;
    wxWindow::Refresh(false);
}

void CLayerView::OnRightUp(wxMouseEvent& event) {
    if (!m_core.RightUp(event.GetY()))
        return;
    // PopupMenu does not take ownership and returns once the menu has closed, so the menu can be
    // freed at the end of this handler.
    std::unique_ptr<wxMenu> menu(m_core.WantsSoundMenu() ? CTimeLineView::MakeSoundLayerMenu()
                                                         : CTimeLineView::MakeLayerMenu());
    PopupMenu(menu.get(), event.GetPosition());
}

void CLayerView::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // The two arrow keys end here; other keys are skipped so that they travel on.
    if (key == WXK_UP || key == WXK_DOWN) {
        MoveTimelineLayerSelection(key == WXK_UP ? 38 : 40);
        return;
    }
    event.Skip();
}

void CLayerView::OnWheel(wxMouseEvent& event) {
    // One step of the timeline view per wheel message: its own wheel handler takes it.
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    wxWindow* timeline = frame ? frame->GetTimelineView() : nullptr;
    if (!dynamic_cast<CTimeLineView*>(timeline))
        return;
    // The event is copied because its source has to be changed to the timeline before that
    // window's handlers run.
    wxMouseEvent forwarded(event);
    forwarded.SetEventObject(timeline);
    timeline->GetEventHandler()->ProcessEvent(forwarded);
}

// ---- Commands ----

void CLayerView::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == Cmd(CTimeLineView::kCut)) {
        m_core.OnCutEffect();
    } else if (id == Cmd(CTimeLineView::kCopy)) {
        m_core.OnCopyEffect();
    } else if (id == Cmd(CTimeLineView::kPaste)) {
        m_core.OnPasteEffect();
    } else if (id == Cmd(CTimeLineView::kRemove)) {
        m_core.OnRemove();
        // Done even when nothing was removed, so the button matches the selection either way.
        UpdateRemoveButton();
    } else if (id == Cmd(CTimeLineView::kMoveUp)) {
        m_core.OnMoveUp();
        UpdateMoveButtons();
    } else if (id == Cmd(CTimeLineView::kMoveDown)) {
        m_core.OnMoveDown();
        UpdateMoveButtons();
    } else if (id == Cmd(CTimeLineView::kReplace)) {
        m_core.OnReplaceEffect();
    } else if (id == Cmd(CTimeLineView::kLock)) {
        m_core.SetLayerEditable(false);
    } else if (id == Cmd(CTimeLineView::kUnlock)) {
        m_core.SetLayerEditable(true);
    } else if (id == Cmd(CTimeLineView::kPlaySound)) {
        m_core.OnPlaySound();
    } else if (id == Cmd(CTimeLineView::kRemoveSound)) {
        m_core.OnRemoveSound();
    } else if (id == Cmd(CTimeLineView::kSoundInformation)) {
        SoundInformation();
    }
}

void CLayerView::SoundInformation() {
    // The file has moved: the document has changed, though no undo step can bring the old name back.
    if (m_core.OnSoundInformation() == LayerViewCore::SoundInfoResult::kRenamed && m_document)
        m_document->Modify(true);
}

void CLayerView::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // A command without a branch below, such as kRemoveSound, stays enabled.
    bool enable = true;
    if (id == Cmd(CTimeLineView::kCut) || id == Cmd(CTimeLineView::kCopy) || id == Cmd(CTimeLineView::kReplace))
        enable = m_core.CanEffectCommand();
    else if (id == Cmd(CTimeLineView::kPaste))
        enable = m_core.CanPaste();
    else if (id == Cmd(CTimeLineView::kRemove))
        enable = m_core.CanRemove();
    else if (id == Cmd(CTimeLineView::kMoveUp))
        enable = m_core.CanMoveLayerUp();
    else if (id == Cmd(CTimeLineView::kMoveDown))
        enable = m_core.CanMoveLayerDown();
    else if (id == Cmd(CTimeLineView::kLock))
        enable = m_core.CanLock();
    else if (id == Cmd(CTimeLineView::kUnlock))
        enable = m_core.CanUnlock();
    else if (id == Cmd(CTimeLineView::kPlaySound) || id == Cmd(CTimeLineView::kSoundInformation))
        enable = m_core.CanSoundCommand();
    event.Enable(enable);
}
