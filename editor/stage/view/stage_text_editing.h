#pragma once

#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/operations/text_editor_seam.h"
#include "editor/stage/text/text_editor.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;
class CTextElement;

namespace quarnel {
class PixelBuffer;
}

// The editor's context menu (332) and the commands the stage sends itself while a text is edited.
namespace StageTextCommand {
inline constexpr int kMenu = 332;
inline constexpr int kCut = 33088;
inline constexpr int kCopy = 33091;
inline constexpr int kPaste = 33092;
inline constexpr int kDelete = 33118;
inline constexpr int kUndo = 33269;
inline constexpr int kRedo = 33270;
} // namespace StageTextCommand

// Undo steps of a committed text.
inline constexpr int kNewTextUndoStep = 199;
inline constexpr int kEditedTextUndoStep = 249;
// Cursors over the editor: the resize handle and the text.
inline constexpr int kTextResizeCursor = 587;
inline constexpr int kTextBeamCursor = 606;

// What the stage's text editing asks of its window.
class IStageTextHost {
public:
    virtual ~IStageTextHost() = default;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // The vertical scroll bar's width and the horizontal one's height.
    virtual int32_t ScrollBarWidth() const = 0;
    virtual int32_t ScrollBarHeight() const = 0;
    // The caret timer (timer 1) every `ms` milliseconds, or stopped.
    virtual void StartCaretTimer(int ms) = 0;
    virtual void StopCaretTimer() = 0;
    // The frame rendered anew and shown at once.
    virtual void RepaintFull() = 0;
    // The editor drawn again over the frame as rendered.
    virtual void RepaintEditor() = 0;
    // Menu 332 at the window point with its four entries enabled or not; the chosen command, 0 for none.
    virtual int TrackTextMenu(int32_t x, int32_t y, bool cut, bool copy, bool paste, bool deleteEnabled) = 0;
    virtual ITextClipboard* Clipboard() = 0;
    // The tools panel's Transform button pressed unless Lock Current Tool is on.
    virtual void PressTransformUnlessLocked() = 0;
    // The layer list and the timeline repainted.
    virtual void RedrawTimelineViews() = 0;
    // The stage scrolled so that the device rectangle lies inside the clip rectangle.
    virtual void ScrollIntoView(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/,
                                const quarnel::IntRect& /*clip*/) {}
    // An editor started (true) or went (false): the frame's letter keys type while one runs.
    virtual void EditingChanged(bool /*active*/) {}
};

// One entry of the change list: the text as it stood and the caret there.
struct TextSnapshot {
    std::unique_ptr<CTextElement> text;
    int32_t caretLine = 0, caretColumn = 0;
};

// In-place text editing on the stage without a window: the one active editor, started on a text instance
// or for a new box; the pointer (selecting, resizing the box), keys, typed characters and the right button
// routed to it; the change list that Ctrl+Z and Ctrl+Y walk; and the commit that writes the text into the
// movie with one undo step.
class StageTextEditing : public IStageTextBranch, private ITextEditorView {
public:
    explicit StageTextEditing(IStageTextHost& host);
    ~StageTextEditing() override;

    // Edits the text the instance shows, or (null) starts a new text in the box the two window corners
    // span. False, starting nothing, without a view of the current timeline or when the instance's text
    // is not in the movie.
    bool BeginTextEditing(CInstance* instance, int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool HasTextEditor() const { return m_textEditor != nullptr; }
    CTextEditor* GetTextEditor() const { return m_textEditor.get(); }
    bool IsEditingExisting() const { return m_editingExisting != 0; }

    // A double click on the text instance at the window point.
    void EditTextOnDoubleClick(CInstance* instance, int32_t x, int32_t y);

    // Keys and characters; false when no editor runs. Ctrl+Z and Ctrl+Y come back as the commands
    // kUndo and kRedo (`command`), the other characters go to the editor.
    bool OnKeyDown(TextKey key, bool shift, bool ctrl);
    bool OnChar(char32_t code, bool ctrl, int& command);
    // The context menu's commands and the stage's Copy.
    void OnTextCut();
    void OnTextCopy();
    void OnTextPaste();
    void OnTextDelete();
    // The change list walked back and forth; false at its ends.
    bool TextUndo();
    bool TextRedo();
    bool CanTextUndo() const { return m_textEditor && m_current > 0; }
    bool CanTextRedo() const { return m_textEditor && m_current + 1 < m_textHistory.size(); }
    const std::vector<TextSnapshot>& History() const { return m_textHistory; }
    size_t HistoryCurrent() const { return m_current; }

    // A snapshot of the editor's text at the head of the change list.
    void SnapshotEditorText();
    // Writes the text into the movie and frees the editor (no undo step).
    void CommitTextEditor();
    void StoreEditedText();
    // Commit, Transform tool, repaint and undo step 249 or 199; 1 when an editor was ended.
    int EndTextEditing(StageController& stage);
    // Commit, its undo step and the drag state cleared (the tool and the views are the caller's).
    void FinishTextEditor(StageController& stage);

    // Timer 1: the caret blinks.
    void OnCaretTick();
    // The box, the characters, the caret and the highlight over the rendered frame.
    void DrawInto(quarnel::PixelBuffer& pixels);
    // Repaints the editor asks for while a paint runs are the paint's own.
    void SetPainting(bool painting) { m_painting = painting; }

    // IStageTextBranch.
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    int HoverCursor(int32_t x, int32_t y) override;
    bool OnRButtonDown(StageController& stage, const StagePointer& p) override;

    // The box corners in window pixels while it is resized.
    const double* CornerXs() const { return m_cornerX; }
    const double* CornerYs() const { return m_cornerY; }

private:
    // ITextEditorView.
    void ScrollIntoView(int32_t, int32_t, int32_t, int32_t, const quarnel::IntRect&) override;
    void RefreshArea(const quarnel::IntRect&) override;

    void Restore(const TextSnapshot& snapshot);
    void CommitWithStep();
    void ComputeCorners();
    int32_t MinimumBoxWidth() const;
    void FreeEditor();

    IStageTextHost& m_host;
    std::unique_ptr<CTextEditor> m_textEditor;
    int m_editingExisting = 0;
    CInstance* m_instance = nullptr;
    // Oldest first; m_current is the entry the editor shows.
    std::vector<TextSnapshot> m_textHistory;
    size_t m_current = 0;
    CTextClipboardStore m_clipboard;
    // A new text's top-left corner in pasteboard units.
    int32_t m_newLeft = 0, m_newTop = 0;
    double m_cornerX[4] = {}, m_cornerY[4] = {};
    bool m_painting = false;
};

// The editor as the element factory reads it at a commit.
class TextEditorSource : public ITextEditorSource {
public:
    TextEditorSource(CTextEditor& editor, int32_t left, int32_t top) : m_editor(editor), m_left(left), m_top(top) {}
    TextEditorFormat GetFormat() const override;
    int32_t GetBoxWidth() const override { return m_editor.BoxRight() - m_editor.BoxLeft(); }
    int32_t GetBoxHeight() const override { return m_editor.BoxBottom() - m_editor.BoxTop(); }
    std::vector<std::unique_ptr<CTextRun>> TakeRuns() override;
    CTextElement* GetElement() const override { return m_editor.GetElement(); }
    CPoint2D GetOrigin() const override { return CPoint2D(m_left, m_top); }

private:
    CTextEditor& m_editor;
    int32_t m_left, m_top;
};
