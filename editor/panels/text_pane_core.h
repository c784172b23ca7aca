#pragma once

#include "editor/stage/text/text_pane.h"
#include "model/text_element.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CInstance;
class CTextEditor;

// The text pane's rules without its window: what it shows and enables, what it reads from its controls
// and hands to the stage's text editor or to the selected text, and the values it compares against.
namespace TextPane {
// Row 1.
inline constexpr int kType = 1234, kSelectable = 1267, kShowBorder = 1236, kEditable = 1238, kStyle = 1237;
inline constexpr int kMaxChars = 1240, kVariable = 1242;
// Row 2.
inline constexpr int kFont = 2045, kSize = 1245, kColor = 2169;
inline constexpr int kBold = 1247, kItalic = 1248, kAlignLeft = 1249, kAlignCenter = 1250, kAlignRight = 1251;
inline constexpr int kCharSpacing = 1253, kCharPosition = 1266;
// Row 3.
inline constexpr int kIndent = 1257, kLeftMargin = 1259, kRightMargin = 1261, kLineSpacing = 1263;
inline constexpr int kUrl = 1265, kTarget = 1268, kEmbedFont = 1264;
// Sliders, in the order of their edits.
inline constexpr int kSizeSlider = 1282, kCharSpacingSlider = 1283, kIndentSlider = 1284;
inline constexpr int kLeftMarginSlider = 1285, kRightMarginSlider = 1286, kLineSpacingSlider = 1287;
// The pictures beside the edits, and the frame lines.
inline constexpr std::array<int, 7> kPictures = {1252, 1254, 1255, 1256, 1258, 1260, 1262};
inline constexpr int kLeftLine = 2182, kRightLine = 2183;

// The greyed Selectable icon, shown while Editable is on.
inline constexpr int kSelectableGreyImage = 8;

// A number edit with its slider (0: none), range, initial text and the slider's start.
struct NumberEditRange {
    int edit;
    int slider;
    int minimum, maximum;
    bool isSigned;
    const char* initial;
    int sliderStart;
};
inline constexpr std::array<NumberEditRange, 7> kNumberEdits = {{
    {kMaxChars, 0, 0, 100, false, "", 0},
    {kSize, kSizeSlider, 8, 96, false, "30", 10},
    {kCharSpacing, kCharSpacingSlider, -60, 60, true, "0", 1},
    {kIndent, kIndentSlider, -200, 200, true, "0", 0},
    {kLeftMargin, kLeftMarginSlider, 0, 200, false, "0", 0},
    {kRightMargin, kRightMarginSlider, 0, 200, false, "0", 0},
    {kLineSpacing, kLineSpacingSlider, -360, 360, true, "0", 0},
}};
// The range of an edit or of a slider's edit; null for others.
const NumberEditRange* FindNumberEdit(int id);
// A press on the slider opens it only when the edit's text lies within the slider's range.
bool SliderAcceptsText(int sliderId, const std::string& text);

struct Tooltip {
    int id;
    int stringId;
    const char* text;
};
extern const std::array<Tooltip, 23> kTooltips;

// Every control that EnableControls(false) disables.
extern const std::array<int, 30> kAllControls;

// The text engine's codes of the pane's values: the position list's Superscript 2, Subscript 1; the
// alignment right 4; the weight 700 bold, 400 normal.
int CharPositionCode(int listIndex);
int AlignmentCode(int paneAlignment);
inline int WeightCode(bool bold) {
    return bold ? 700 : 400;
}
} // namespace TextPane

// What the pane reads from its controls for one apply; an empty edit (or a position list without text)
// is nullopt.
struct TextPaneRecord {
    std::string fontName;
    int type = 0;
    std::optional<int> size;
    int colour = 0;
    std::optional<int> charSpacing;
    std::optional<int> charPosition; // the list's index
    std::optional<int> indent, leftMargin, rightMargin, lineSpacing;
};

// The option values last applied, beside the format values (TextPaneShownValues, which the text engine
// also writes when it shows a text).
struct TextPaneAppliedOptions {
    int selectable = 0, showBorder = 0, editable = 0;
    int lineType = 3;
    int maxChars = -1;
    std::string variableName, url;
    int target = -1;
};

// The pane's window as its rules use it.
class ITextPaneWindow {
public:
    virtual ~ITextPaneWindow() = default;
    virtual void EnableControl(int id, bool enable) = 0;
    // A toggle or alignment button drawn pressed or released.
    virtual void SetButtonPressed(int id, bool pressed) = 0;
    virtual void SetButtonImage(int id, int image) = 0;
    // The listed controls (TextPaneControl bits) show the core's control values again, sending no change.
    virtual void ShowValues(unsigned controls) = 0;
    // Chooses the font box entry of that face (ignoring case) into the control values; false when none.
    virtual bool SelectFont(std::string_view name) = 0;
    // The colour palette in text-colour mode at the colour button's lower right, showing the colour.
    virtual void OpenColorPalette(uint32_t colour) = 0;
    // The modal Embed Font dialog over the pane; true on OK with its results.
    virtual bool RunEmbedFontDialog(const std::string& characters,
                                    const std::array<uint8_t, kEmbeddedRangeCount>& flags, std::string& newCharacters,
                                    std::array<uint8_t, kEmbeddedRangeCount>& newFlags) = 0;
};

// What the pane asks of the stage; StageTextPaneOps goes to the editing operations and the stage's text
// editing hooks.
class ITextPaneStage {
public:
    virtual ~ITextPaneStage() = default;
    virtual bool HasStageView() = 0;
    // The active in-place editor; null when none.
    virtual CTextEditor* GetTextEditor() = 0;
    // Begins in-place editing of the placed text; the new editor, null when none could begin.
    virtual CTextEditor* BeginTextEditing(CInstance& instance) = 0;
    virtual void CommitTextEditor() = 0;
    virtual void RedrawNow() = 0;
    virtual void RedrawTimeline() = 0;
    virtual void FocusStage() = 0;
    virtual bool HasSelection() = 0;
    virtual CInstance* GetSelectedTextInstance() = 0;
    virtual CTextElement* FindTextElement(int32_t id) = 0;
    virtual void ShowTextFormatInPane() = 0;
    virtual void ShowSolidFillInShapePane(uint32_t colour) = 0;
    virtual void RefreshShapePane() = 0;
    virtual void AddUndoStep(int step) = 0;
};

class StageTextPaneOps : public ITextPaneStage {
public:
    bool HasStageView() override;
    CTextEditor* GetTextEditor() override;
    CTextEditor* BeginTextEditing(CInstance& instance) override;
    void CommitTextEditor() override;
    void RedrawNow() override;
    void RedrawTimeline() override;
    void FocusStage() override;
    bool HasSelection() override;
    CInstance* GetSelectedTextInstance() override;
    CTextElement* FindTextElement(int32_t id) override;
    void ShowTextFormatInPane() override;
    void ShowSolidFillInShapePane(uint32_t colour) override;
    void RefreshShapePane() override;
    void AddUndoStep(int step) override;
};

// The text pane's state and rules. It is the text engine's ITextPane: the engine writes the control
// values and the last applied format values, and the window shows them.
class CProperties3Core : public ITextPane {
public:
    static constexpr int kUndoStep = 254;

    CProperties3Core(ITextPaneWindow& window, ITextPaneStage& stage) : m_window(window), m_stage(stage) {}

    // The font box's initial face becomes the chosen font and the last applied font name.
    void Init(const std::string& initialFace);

    // ITextPane.
    TextPaneControls& Controls() override { return m_controls; }
    TextPaneShownValues& ShownValues() override { return m_applied; }
    bool SelectFont(std::string_view name) override { return m_window.SelectFont(name); }
    void ShowControls(unsigned controls) override;

    const TextPaneAppliedOptions& AppliedOptions() const { return m_appliedOptions; }
    bool IsEnabled() const { return m_enabled; }
    bool AppliedSinceEnabling() const { return m_appliedSinceEnabling; }
    bool SelectableToggle() const { return m_selectable; }
    bool ShowBorderToggle() const { return m_showBorder; }
    bool EditableToggle() const { return m_editable; }
    bool BoldToggle() const { return m_boldToggle; }
    bool ItalicToggle() const { return m_italicToggle; }

    // One apply when enabling (which records no undo step); every control off when disabling. 1.
    int EnableControls(bool enable);

    // The handlers; the window has put the control's new value into Controls() first.
    void OnTypeChanged();
    void OnSelectable();
    void OnShowBorder();
    void OnEditable();
    void OnBold();
    void OnItalic();
    // 1 left, 2 centre, 3 right.
    void OnAlignment(int alignment);
    void OnColorButton();
    void ApplyPaletteColor(uint32_t colour);
    void OnEmbedFont();

    // Reads the controls, applies to the active editor or to the selected text, and keeps the values.
    void ApplyToText();
    TextPaneRecord ReadRecord() const;
    void ApplyValues(const TextPaneRecord& record);
    void ApplyTypeOptions(const TextPaneRecord& record, CTextEditor& editor);
    void ApplyToSelectedText(const TextPaneRecord& record);
    void ApplyFormatToTextInstance(CInstance& instance, const TextPaneRecord& record);
    void ApplyChangedFormat(const TextPaneRecord& record, CTextEditor& editor, bool wholeText);
    void ApplyItalicToRuns(CTextEditor& editor, int italic);
    void ApplyAlignmentToLines(CTextEditor& editor, int alignment);
    void StoreValues(const TextPaneRecord& record);

private:
    // Enables the controls by the Type list and the Editable toggle, without applying.
    void EnableByType();
    bool FormatChanged(const TextPaneRecord& record) const;
    int CurrentMaxChars() const;

    ITextPaneWindow& m_window;
    ITextPaneStage& m_stage;
    TextPaneControls m_controls;
    TextPaneShownValues m_applied;
    TextPaneAppliedOptions m_appliedOptions;
    // A toggle button clicked: its state flips, the control value and the pressed look follow.
    void FlipToggle(bool& toggle, bool& shown, int button);

    bool m_selectable = false, m_showBorder = false, m_editable = false;
    bool m_boldToggle = false, m_italicToggle = false;
    bool m_appliedSinceEnabling = false;
    bool m_enabled = true;
};
