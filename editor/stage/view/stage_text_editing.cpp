/*
 * Runs in-place text editing on the stage: an editor is started on a text instance or a new box,
 * fed pointer, key and menu input, and finally stored into the movie. BeginTextEditing builds the
 * editor and entry 0 of the change list; handled input then goes to the editor, adds a snapshot
 * and asks the host for a repaint. Undo and redo move m_current along that list and load the entry
 * back into the editor. Every ending passes through CommitTextEditor, which stores the text before
 * it frees the editor. TextEditorSource hands the editor's settings, box and runs to the element
 * factory during that store.
 */
#include "editor/stage/view/stage_text_editing.h"

#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline_kind.h"
#include "model/undo_history.h"
#include "model/view_transform.h"
#include "platform/draw_context.h"
#include "platform/pixel_buffer.h"

#include <algorithm>
#include <cmath>

namespace {

// Caret intervals in milliseconds: the first is used when an editor starts, the second after a
// key, a typed character or a selecting drag.
constexpr int kStartBlink = 330;
constexpr int kBlink = 400;

int32_t Trunc(double v) {
    return ViewTransform::TruncToInt(v);
}

// The text element an instance shows, or null.
CTextElement* TextOf(const CInstance* instance) {
    // The tests run in this order so that the first reference is asked for its kind only when the
    // instance has one.
    if (!instance || instance->m_refs.empty() || instance->FirstKind() != ElementKind::Text)
        return nullptr;
    return FindMovieLibraryObject(instance->FirstElementId());
}

// Copies run by run, because a snapshot must not share runs with the editor, which goes on
// changing its own.
TextRunList CloneRuns(const TextRunList& runs) {
    TextRunList out;
    out.reserve(runs.size());
    for (const auto& run : runs)
        out.push_back(run->Clone());
    return out;
}

} // namespace

// ---- The element factory's view of the editor ----

TextEditorFormat TextEditorSource::GetFormat() const {
    // Settings only: the runs leave through TakeRuns and the box through GetBoxWidth and
    // GetBoxHeight. SnapshotEditorText copies the same set of settings into an element, so a new
    // setting has to be added in both places.
    TextEditorFormat f;
    f.textType = m_editor.m_textType;
    f.variableName = m_editor.m_variableName;
    f.fontName = m_editor.m_fontName;
    f.fontWeight = m_editor.m_fontWeight;
    f.italic = m_editor.m_italic;
    f.colour = m_editor.m_colour;
    f.fontSize = m_editor.m_fontSize;
    f.alignment = m_editor.m_alignment;
    f.indent = m_editor.m_indent;
    f.leftMargin = m_editor.m_leftMargin;
    f.rightMargin = m_editor.m_rightMargin;
    f.lineSpacing = m_editor.m_lineSpacing;
    f.url = m_editor.m_linkUrl;
    f.target = m_editor.m_linkTarget;
    f.lineType = uint8_t(m_editor.m_lineType);
    f.selectable = uint8_t(m_editor.m_selectable);
    f.editable = uint8_t(m_editor.m_editable);
    f.showBorder = uint8_t(m_editor.m_showBorder);
    return f;
}

// Ownership of the runs passes to the caller and the editor is left without text, so a take is
// final. CommitTextEditor frees the editor straight after storing.
std::vector<std::unique_ptr<CTextRun>> TextEditorSource::TakeRuns() {
    // A new vector: the editor's list may be the element's own, which the caller then assigns.
    std::vector<std::unique_ptr<CTextRun>> runs = std::move(m_editor.Runs());
    m_editor.Runs().clear();
    return runs;
}

// ---- Starting ----

StageTextEditing::StageTextEditing(IStageTextHost& host) : m_host(host) {}

// No commit runs here, so an edit still open gets neither the factory's update nor an undo step.
StageTextEditing::~StageTextEditing() {
    // The window is going: its host is not called any more.
    if (m_textEditor)
        m_textEditor->Attach(nullptr, nullptr);
}

// Ends the editor without storing it and drops its change list. Without an editor the host hears
// nothing, but the state is still reset, so BeginTextEditing can call this unconditionally.
void StageTextEditing::FreeEditor() {
    if (m_textEditor) {
        // An existing text's runs stay with its element.
        m_textEditor->Attach(nullptr, nullptr);
        m_textEditor.reset();
        // Told after the reset, so a host that asks HasTextEditor from this call already gets
        // false.
        m_host.EditingChanged(false);
    }
    m_instance = nullptr;
    m_textHistory.clear();
    m_current = 0;
}

bool StageTextEditing::BeginTextEditing(CInstance* instance, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    double originX = 0, originY = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
    if (!GetCurrentViewTransform(originX, originY, scrollX, scrollY, zoom, border))
        return false;
    // The window corners of a new box are divided by the zoom below, so zero must not get through.
    if (zoom == 0.0)
        zoom = 1.0;
    m_editingExisting = 0;
    CTextElement* text = nullptr;
    if (instance) {
        text = TextOf(instance);
        if (!text)
            return false;
        m_editingExisting = 1;
        // The edit is a new branch of the history: what could be redone no longer applies.
        DropRedoSteps();
    }
    // The visible part of the window, without border and scroll bars. With a border of 20, a
    // client width of 100 and a bar of 16 the clip runs from 20 to 84. A client width of 30 would
    // give 14, which max raises to 20: an empty clip rather than an inverted one.
    const int32_t clipLeft = border, clipTop = border;
    const int32_t clipRight = std::max(clipLeft, m_host.ClientWidth() - m_host.ScrollBarWidth());
    const int32_t clipBottom = std::max(clipTop, m_host.ClientHeight() - m_host.ScrollBarHeight());

    // Has to come before the set-up below, since it clears m_instance and the change list that are
    // filled there. An editor still running is dropped without a commit, so a caller that wants
    // its text stored commits first.
    FreeEditor();
    // On an existing text the editor takes the element's settings and works on its runs.
    m_textEditor = text ? std::make_unique<CTextEditor>(*text) : std::make_unique<CTextEditor>();
    CTextEditor& editor = *m_textEditor;
    editor.SetViewHost(this);
    if (text) {
        editor.m_instanceName = instance->InstanceName();
        editor.Attach(text, instance);
        // The matrix a to d is read only for an instance with a transform kind; the others get the
        // identity 1, 0, 0, 1.
        const bool turned = instance->m_transformKind != 0;
        editor.SetView(text->m_left, text->m_top, text->m_right, text->m_bottom, turned, instance->m_positionX,
                       instance->m_positionY, instance->m_scaleX, instance->m_scaleY, turned ? instance->m_a : 1.0,
                       turned ? instance->m_b : 0.0, turned ? instance->m_c : 0.0, turned ? instance->m_d : 1.0,
                       clipLeft, clipTop, clipRight, clipBottom);
        CFontFace face;
        std::string current;
        for (auto& run : editor.Runs())
            run->ApplyFont(face, current);
        editor.LayoutLines();
        // An empty text has no run to put the caret after, so the caret then stays where the
        // layout left it.
        if (!editor.Runs().empty())
            editor.SetCaretAfterRun(editor.Runs().front().get());
        // Both ends at the caret make an empty selection, whose anchor is the point a later
        // selection extends from.
        editor.SetSelection(editor.CaretLine(), editor.CaretColumn(), editor.CaretLine(), editor.CaretColumn());
        m_instance = instance;
        // Entry 0 is the text before any change. It is a clone because the editor works on the
        // element's own runs, so a shared entry would change along with them.
        m_textHistory.push_back({text->Clone()});
    } else {
        // An empty element stands for the new text before typing, so undo can go back to no runs
        // at all.
        m_textHistory.push_back({std::make_unique<CTextElement>()});
        // Window to pasteboard units: take off the border, divide by the zoom, add the scroll.
        // With border 20, zoom 2 and scroll 10, a left of 120 gives 100 / 2 + 10 = 60. A right of
        // 220 gives 110, so the box is 50 wide. The abs below keeps the size from going negative
        // when the second corner lies left of or above the first.
        m_newLeft = Trunc((left - border) / zoom + scrollX);
        m_newTop = Trunc((top - border) / zoom + scrollY);
        const int32_t width = std::abs(Trunc(scrollX + (right - border) / zoom) - m_newLeft);
        const int32_t height = std::abs(Trunc(scrollY + (bottom - border) / zoom) - m_newTop);
        // The new box starts at 0, 0 in its own coordinates. Its place on the pasteboard is
        // carried by m_newLeft and m_newTop, which the factory later reads through GetOrigin.
        editor.SetView(0, 0, width, height, false, m_newLeft, m_newTop, 1, 1, 1, 0, 0, 1, clipLeft, clipTop, clipRight,
                       clipBottom);
        editor.LayoutLines();
    }
    editor.SetViewPlacement(scrollX, scrollY, zoom, border);
    m_current = 0;
    // Entry 0 was pushed before the set-up was complete, so its caret is filled in now, for
    // Restore to return to.
    m_textHistory.front().caretLine = editor.CaretLine();
    m_textHistory.front().caretColumn = editor.CaretColumn();
    ClearTimelineSelection();
    m_host.EditingChanged(true);
    m_host.RepaintFull();
    m_host.StartCaretTimer(kStartBlink);
    return true;
}

// One of three things happens. On the text being edited the caret moves to the point. While
// another text is edited, that one is committed and the clicked one is not opened. With no editor
// running, one is started on the instance, and the zero corners passed are not used.
void StageTextEditing::EditTextOnDoubleClick(CInstance* instance, int32_t x, int32_t y) {
    if (!instance)
        return;
    ClearTimelineSelection();
    int32_t lx = 0, ly = 0;
    if (m_textEditor && m_instance == instance) {
        m_textEditor->PlaceCaretAt(x, y, lx, ly);
        m_host.RepaintEditor();
        return;
    }
    if (m_textEditor) {
        CommitWithStep();
        return;
    }
    if (BeginTextEditing(instance, 0, 0, 0, 0)) {
        m_textEditor->PlaceCaretAt(x, y, lx, ly);
        m_textEditor->SetSelection(m_textEditor->CaretLine(), m_textEditor->CaretColumn(), m_textEditor->CaretLine(),
                                   m_textEditor->CaretColumn());
        m_host.RepaintEditor();
    }
}

// ---- The pointer ----

void StageTextEditing::BeginDrag(StageController& stage, const StagePointer& p) {
    if (!m_textEditor)
        return;
    CTextEditor& editor = *m_textEditor;
    // Selecting is assumed until the hit is known: a hit on the handle replaces this state, and a
    // press outside returns it to idle through EndTextEditing.
    stage.SetDragState(StageController::kTextSelect);
    m_host.StopCaretTimer();
    editor.ToggleCaret(true);
    editor.CollapseSelection();
    int32_t x = 0, y = 0;
    // The hit decides the drag: 1 is the text, 2 the resize handle, and anything else lies outside
    // and commits the edit.
    switch (editor.PlaceCaretAt(p.x, p.y, x, y)) {
    case 1:
        // The pressed position becomes the anchor. TrackMouse keeps that end and moves only the
        // other one.
        editor.SetSelection(editor.CaretLine(), editor.CaretColumn(), editor.CaretLine(), editor.CaretColumn());
        m_host.RepaintEditor();
        return;
    case 2:
        stage.SetCursorId(kTextResizeCursor);
        ComputeCorners();
        stage.SetDragging(true);
        // Capture and the dragging flag are taken only for a resize, and EndDrag undoes both for
        // that state alone.
        stage.Capture();
        stage.SetDragState(StageController::kTextResize);
        m_host.RepaintEditor();
        return;
    default:
        EndTextEditing(stage);
        return;
    }
}

// Corners run top left, top right, bottom right, bottom left. They go from the box's own
// coordinates to the stage and from there to the device, in that order. The caller makes sure an
// editor exists.
void StageTextEditing::ComputeCorners() {
    CTextEditor& editor = *m_textEditor;
    CPoint2D corners[4] = {{double(editor.BoxLeft()), double(editor.BoxTop())},
                           {double(editor.BoxRight()), double(editor.BoxTop())},
                           {double(editor.BoxRight()), double(editor.BoxBottom())},
                           {double(editor.BoxLeft()), double(editor.BoxBottom())}};
    editor.ToStagePoints(corners);
    editor.ToDevicePoints(corners);
    for (int k = 0; k < 4; ++k) {
        m_cornerX[k] = corners[k].x;
        m_cornerY[k] = corners[k].y;
    }
}

// The widest line plus 6, where a line is the sum of its runs' advances and run options. Two runs
// of 40 and 30 with an option of 1 each make 72, so the minimum is 78. Without lines it is 6. The
// total is kept in 64 bits and capped before it is narrowed. The caller makes sure an editor
// exists.
int32_t StageTextEditing::MinimumBoxWidth() const {
    const CTextEditor& editor = *m_textEditor;
    int64_t widest = 0;
    for (int32_t n = 0; n < editor.GetLineCount(); ++n) {
        const CTextLine* line = editor.GetLine(n);
        int64_t width = 0;
        for (size_t k = line->m_firstRun; k < line->m_firstRun + size_t(line->m_runCount); ++k) {
            const CTextRun& run = *editor.Runs()[k];
            width += run.GetAdvance(2.0) + run.m_runOption;
        }
        widest = std::max(widest, width);
    }
    return int32_t(std::min<int64_t>(widest + 6, INT32_MAX));
}

void StageTextEditing::TrackMouse(StageController& stage, const StagePointer& p) {
    if (!m_textEditor)
        return;
    CTextEditor& editor = *m_textEditor;
    if (stage.GetDragState() == StageController::kTextSelect) {
        // PlaceCaretAt moves the caret itself, so the old position is noted first. Moves within
        // the same column then cause no new selection, snapshot or repaint.
        const int32_t line = editor.CaretLine(), column = editor.CaretColumn();
        int32_t x = 0, y = 0;
        if (editor.PlaceCaretAt(p.x, p.y, x, y) == 1 &&
            (line != editor.CaretLine() || column != editor.CaretColumn())) {
            editor.SetSelection(editor.AnchorLine(), editor.AnchorColumn(), editor.CaretLine(), editor.CaretColumn());
            SnapshotEditorText();
            m_host.RepaintFull();
        }
        return;
    }
    // Resizing: the box follows the pointer, never narrower than its widest line and never inside out.
    int32_t x = 0, y = 0;
    // The pointer is compared in the box's own coordinates, so resizing also works on a scaled or
    // turned text.
    editor.ToLocalPoint(p.x, p.y, x, y);
    // With the left edge at 0 and a minimum of 78, a pointer at 50 still gives a right edge of 78.
    // A pointer above the top edge is ignored below, and the box keeps its last size.
    const int32_t right = std::max(x, editor.BoxLeft() + MinimumBoxWidth());
    if (right < editor.BoxLeft() || y < editor.BoxTop())
        return;
    // The top left corner stays fixed. The lines are then laid out for the new box, and the stored
    // corners are brought up to date before the repaint.
    editor.SetBox(editor.BoxLeft(), editor.BoxTop(), right, y);
    editor.LayoutLines();
    ComputeCorners();
    m_host.RepaintEditor();
}

// Works from the state BeginDrag left. After a press outside the box the editor is gone and the
// state is idle, so neither branch runs.
void StageTextEditing::EndDrag(StageController& stage, const StagePointer&) {
    if (stage.GetDragState() == StageController::kTextResize) {
        stage.SetDragging(false);
        stage.Release();
        m_host.RepaintFull();
    } else if (m_textEditor) {
        m_host.StartCaretTimer(kBlink);
    }
    stage.SetDragState(StageController::kIdle);
}

// Uses the same hit codes as BeginDrag, so the cursor announces what a press would do. The result
// is 0 when no editor runs or the point is outside the box.
int StageTextEditing::HoverCursor(int32_t x, int32_t y) {
    if (!m_textEditor)
        return 0;
    int32_t lx = 0, ly = 0;
    switch (m_textEditor->HitTestBox(x, y, lx, ly)) {
    case 2:
        return kTextResizeCursor;
    case 1:
        return kTextBeamCursor;
    default:
        return 0;
    }
}

bool StageTextEditing::OnRButtonDown(StageController& stage, const StagePointer& p) {
    if (!m_textEditor)
        return false;
    CTextEditor& editor = *m_textEditor;
    // The caret is noted and put back around the hit test, so the menu commands act where it stood
    // before the click.
    const int32_t line = editor.CaretLine(), column = editor.CaretColumn();
    int32_t x = 0, y = 0;
    const int hit = editor.HitTestBox(p.x, p.y, x, y);
    editor.SetCaret(line, column);
    if (hit == 0) {
        // A commit like any other end: without its undo step the next undo would lose the text.
        EndTextEditing(stage);
        return true;
    }
    const bool selection = !editor.IsSelectionEmpty();
    // The clipboard is opened just to learn whether it holds text, and closed before the menu so
    // that it is not held while the user chooses. A missing clipboard or a failed open leaves
    // Paste disabled.
    ITextClipboard* clipboard = m_host.Clipboard();
    bool paste = false;
    if (clipboard && clipboard->Open()) {
        paste = clipboard->GetText().has_value();
        clipboard->Close();
    }
    // Cut, Copy and Delete need a selection, Paste needs clipboard text. A menu closed without a
    // choice returns 0 and changes nothing.
    switch (m_host.TrackTextMenu(p.x, p.y, selection, selection, paste, selection)) {
    case StageTextCommand::kCut:
        OnTextCut();
        break;
    case StageTextCommand::kCopy:
        OnTextCopy();
        break;
    case StageTextCommand::kPaste:
        OnTextPaste();
        break;
    case StageTextCommand::kDelete:
        OnTextDelete();
        break;
    default:
        break;
    }
    return true;
}

// ---- Keys, characters and the menu ----

bool StageTextEditing::OnKeyDown(TextKey key, bool shift, bool ctrl) {
    if (!m_textEditor)
        return false;
    // Stopping here and starting again below gives the caret a full interval after each key, even
    // one the editor does not use. The result is true either way, because a running editor claims
    // the key.
    m_host.StopCaretTimer();
    m_textEditor->ToggleCaret(true);
    m_clipboard.clipboard = m_host.Clipboard();
    // Only a key the editor reports as handled adds an entry and a repaint.
    if (m_textEditor->OnKeyDown(key, shift, ctrl, m_clipboard)) {
        SnapshotEditorText();
        m_host.RepaintEditor();
    }
    m_host.StartCaretTimer(kBlink);
    return true;
}

bool StageTextEditing::OnChar(char32_t code, bool ctrl, int& command) {
    // Cleared before the first return, so the caller does not read a command left from an earlier
    // call.
    command = 0;
    if (!m_textEditor)
        return false;
    // Ctrl+Z and Ctrl+Y arrive as their control codes 26 and 25 or as the letters.
    if (ctrl && (code == 26 || code == U'z' || code == U'Z')) {
        // Only reported: nothing is undone here, and the character does not reach the editor as
        // typed text.
        command = StageTextCommand::kUndo;
        return true;
    }
    if (ctrl && (code == 25 || code == U'y' || code == U'Y')) {
        command = StageTextCommand::kRedo;
        return true;
    }
    m_host.StopCaretTimer();
    m_textEditor->ToggleCaret(true);
    if (m_textEditor->OnChar(code)) {
        SnapshotEditorText();
        m_host.RepaintEditor();
    }
    m_host.StartCaretTimer(kBlink);
    return true;
}

void StageTextEditing::OnTextCut() {
    if (!m_textEditor)
        return;
    m_clipboard.clipboard = m_host.Clipboard();
    m_textEditor->Cut(m_clipboard);
    m_textEditor->LayoutLines();
    m_textEditor->CollapseSelection();
    // Comes after the layout and the collapse, so the entry records the lines and caret as the
    // command left them. Paste and Delete keep the same order.
    SnapshotEditorText();
    m_host.RepaintFull();
}

void StageTextEditing::OnTextCopy() {
    if (!m_textEditor)
        return;
    // Copying leaves the text as it is, so there is no layout, snapshot or repaint.
    m_clipboard.clipboard = m_host.Clipboard();
    m_textEditor->Copy(m_clipboard);
}

void StageTextEditing::OnTextPaste() {
    if (!m_textEditor)
        return;
    m_clipboard.clipboard = m_host.Clipboard();
    m_textEditor->Paste(m_clipboard);
    m_textEditor->LayoutLines();
    m_textEditor->CollapseSelection();
    SnapshotEditorText();
    m_host.RepaintFull();
}

void StageTextEditing::OnTextDelete() {
    if (!m_textEditor)
        return;
    // The menu offers Delete only with a selection, but a direct call without one deletes forward
    // from the caret.
    if (m_textEditor->IsSelectionEmpty())
        m_textEditor->DeleteForward();
    else
        m_textEditor->DeleteSelection();
    m_textEditor->LayoutLines();
    m_textEditor->CollapseSelection();
    SnapshotEditorText();
    m_host.RepaintFull();
}

// ---- The change list ----

void StageTextEditing::SnapshotEditorText() {
    // Builds a whole element from the editor, not a difference, so each entry can be restored
    // without the others.
    if (!m_textEditor)
        return;
    const CTextEditor& editor = *m_textEditor;
    auto text = std::make_unique<CTextElement>();
    // These two fields have no counterpart in the editor and come from the edited element. A new
    // text has none yet and keeps the defaults.
    if (const CTextElement* edited = editor.GetElement()) {
        text->m_id = edited->m_id;
        text->m_spareString = edited->m_spareString;
    }
    text->m_variableName = editor.m_variableName;
    text->m_textType = editor.m_textType;
    text->m_fontName = editor.m_fontName;
    text->m_fontWeight = editor.m_fontWeight;
    text->m_italic = editor.m_italic;
    text->m_colour = editor.m_colour;
    text->m_fontSize = editor.m_fontSize;
    text->m_alignment = editor.m_alignment;
    text->m_indent = editor.m_indent;
    text->m_leftMargin = editor.m_leftMargin;
    text->m_rightMargin = editor.m_rightMargin;
    text->m_lineSpacing = editor.m_lineSpacing;
    // The link address and its target are held in the element's spare fields.
    text->m_spareString2 = editor.m_linkUrl;
    text->m_spareWord2 = editor.m_linkTarget;
    text->m_option1 = uint8_t(editor.m_selectable);
    text->m_option2 = uint8_t(editor.m_showBorder);
    text->m_option3 = uint8_t(editor.m_editable);
    text->m_lineType = uint8_t(editor.m_lineType);
    text->m_left = editor.BoxLeft();
    text->m_top = editor.BoxTop();
    text->m_right = editor.BoxRight();
    text->m_bottom = editor.BoxBottom();
    text->m_runs = CloneRuns(editor.Runs());
    // A change after an undo starts a new branch: the undone entries go.
    m_textHistory.resize(std::min(m_textHistory.size(), m_current + 1));
    // With five entries and m_current at 2, the resize keeps 0 to 2 and this one becomes entry 3.
    // The min there stops the resize from growing an empty list, which would add an entry without
    // a text.
    m_textHistory.push_back({std::move(text), editor.CaretLine(), editor.CaretColumn()});
    m_current = m_textHistory.size() - 1;
}

void StageTextEditing::Restore(const TextSnapshot& snapshot) {
    CTextEditor& editor = *m_textEditor;
    editor.ToggleCaret(true);
    // Cloned again, so the entry stays as it was and can be restored any number of times while the
    // editor changes its copy.
    editor.Runs() = CloneRuns(snapshot.text->m_runs);
    // The first entry of a new text has no box yet: the box stays.
    if (snapshot.text->m_right > snapshot.text->m_left)
        editor.SetBox(snapshot.text->m_left, snapshot.text->m_top, snapshot.text->m_right, snapshot.text->m_bottom);
    // The caret is stored as line and column, so the lines must be laid out before it is set.
    editor.LayoutLines();
    editor.SetCaret(snapshot.caretLine, snapshot.caretColumn);
    editor.SetSelection(snapshot.caretLine, snapshot.caretColumn, snapshot.caretLine, snapshot.caretColumn);
    m_host.RepaintFull();
}

bool StageTextEditing::TextUndo() {
    if (!CanTextUndo())
        return false;
    // Steps back first, then shows that entry: from entry 3 it restores entry 2. CanTextUndo has
    // ruled out entry 0, so the index cannot wrap.
    Restore(m_textHistory[--m_current]);
    return true;
}

bool StageTextEditing::TextRedo() {
    if (!CanTextRedo())
        return false;
    // CanTextRedo has checked that a later entry exists, so the increment stays inside the list.
    Restore(m_textHistory[++m_current]);
    return true;
}

// ---- Ending ----

void StageTextEditing::StoreEditedText() {
    if (!m_textEditor)
        return;
    CTextEditor& editor = *m_textEditor;
    TextEditorSource source(editor, m_newLeft, m_newTop);
    CInstance* placed = nullptr;
    if (m_editingExisting && m_instance) {
        // The id is needed after the update to invalidate whatever else shows the same text
        // element, not just this instance.
        const int32_t textId = m_instance->FirstElementId();
        UpdateTextElementFromEditor(source);
        m_instance->InvalidateContours();
        InvalidateTextUsers(textId);
        placed = m_instance;
    } else if (!editor.Runs().empty() || editor.m_textType == 1) {
        // A new text without runs is stored only when its text type is 1; otherwise nothing is
        // placed and the selection is left alone. The factory may also return null, hence the test
        // below.
        placed = CreateTextFromEditor(source);
        if (placed) {
            placed->SetInstanceName(editor.m_instanceName);
            placed->InvalidateContours();
        }
    }
    if (placed)
        SelectElementsOfLayers(placed->m_layerId, placed->m_frameNumber, {placed->m_instanceId});
}

void StageTextEditing::CommitTextEditor() {
    if (!m_textEditor)
        return;
    m_textEditor->ToggleCaret(true);
    m_host.StopCaretTimer();
    // Storing reads the editor and m_instance, both of which FreeEditor clears, so these two calls
    // cannot change places.
    StoreEditedText();
    FreeEditor();
    MarkCurrentFrameChanged();
    // A text is a library item: the library lists the new one, and the edited one as it now is.
    RefreshLibraryPanel();
}

int StageTextEditing::EndTextEditing(StageController& stage) {
    if (!m_textEditor)
        return 0;
    // Noted before the commit, since it picks the undo step after the editor has gone.
    const bool existing = m_editingExisting != 0;
    CommitTextEditor();
    m_host.PressTransformUnlessLocked();
    stage.SetDragState(StageController::kIdle);
    m_host.RedrawTimelineViews();
    m_host.RepaintFull();
    // Added last, when the text is in the movie: 249 for an edited text, 199 for a new one.
    AddUndoStep(existing ? kEditedTextUndoStep : kNewTextUndoStep);
    return 1;
}

void StageTextEditing::FinishTextEditor(StageController& stage) {
    // Does nothing without an editor, but the drag state is set to idle in either case.
    CommitWithStep();
    stage.SetDragState(StageController::kIdle);
}

// Every commit records its step: the next undo would otherwise restore a movie without the text.
void StageTextEditing::CommitWithStep() {
    if (!m_textEditor)
        return;
    const bool existing = m_editingExisting != 0;
    CommitTextEditor();
    AddUndoStep(existing ? kEditedTextUndoStep : kNewTextUndoStep);
}

// ---- Caret and drawing ----

void StageTextEditing::OnCaretTick() {
    if (m_textEditor)
        m_textEditor->ToggleCaret(false);
}

void StageTextEditing::DrawInto(quarnel::PixelBuffer& pixels) {
    if (!m_textEditor || pixels.IsEmpty())
        return;
    // The highlight drawn afresh asks for repaints of its own: this is the paint.
    const bool painting = m_painting;
    // The earlier value is put back at the end, so a paint already announced through
    // SetPainting(true) stays announced after this call.
    m_painting = true;
    quarnel::DrawContext dc(pixels);
    m_textEditor->SetDevice(&dc);
    m_textEditor->Draw();
    // The draw context lives only in this call, so the editor must let go of it before returning.
    // The overlay goes on afterwards, straight onto the pixels and over the text.
    m_textEditor->SetDevice(nullptr);
    m_textEditor->DrawOverlay(pixels);
    m_painting = painting;
}

void StageTextEditing::ScrollIntoView(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                      const quarnel::IntRect& clip) {
    if (!m_painting)
        m_host.ScrollIntoView(left, top, right, bottom, clip);
}

void StageTextEditing::RefreshArea(const quarnel::IntRect&) {
    // During a paint the request is dropped, since repainting from here would start another paint
    // inside the running one.
    if (!m_painting)
        m_host.RepaintEditor();
}
