/*
 * Carries a change from the text pane's controls to the text on the stage. A handler first brings
 * m_controls and the button looks up to date, then ApplyToText takes a record of the values, hands
 * it to the open in-place editor or else to the selected text, and stores it as last applied.
 * Format values are compared with m_applied and option values with m_appliedOptions, so storing
 * has to come after applying. The text engine uses the same state from the other side: it fills
 * the control values and calls ShowControls, which displays them without applying anything.
 * StageTextPaneOps passes the requests to the stage on to hooks and free functions, and the hooks
 * may be unset.
 */
#include "editor/panels/text_pane_core.h"

#include "editor/shell/embed_font_pane.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/operations/text_editing_hooks.h"
#include "editor/stage/text/text_editor.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/text_run.h"
#include "model/timeline_kind.h"
#include "editor/control_kit/number_edit_core.h"
#include "platform/text.h"

namespace TextPane {

// Each row pairs a control with a string id and an English text. The sliders and the Embed Font
// button have no row. The count 23 is repeated in the header's declaration, so a new row changes
// both places.
const std::array<Tooltip, 23> kTooltips = {{
    {kType, 3029, "Type"},
    {kStyle, 3030, "Style"},
    {kFont, 3031, "Font"},
    {kCharPosition, 3032, "Character Position"},
    {kTarget, 3033, "Target"},
    {kMaxChars, 3034, "Max Characters"},
    {kVariable, 3035, "Bind to Variable"},
    {kSize, 3036, "Font Size"},
    {kCharSpacing, 3037, "Character Spacing"},
    {kIndent, 3038, "Indent"},
    {kLeftMargin, 3039, "Left Margin"},
    {kRightMargin, 3040, "Right Margin"},
    {kLineSpacing, 3041, "Line Spacing"},
    {kUrl, 3042, "URL"},
    {kSelectable, 3043, "Selectable"},
    {kShowBorder, 3044, "Show Border"},
    {kEditable, 3045, "Editable"},
    {kColor, 3046, "Color"},
    {kBold, 3047, "Bold"},
    {kItalic, 3048, "Italic"},
    {kAlignLeft, 3049, "Align Left"},
    {kAlignCenter, 3050, "Align Center"},
    {kAlignRight, 3051, "Align Right"},
}};

// EnableByType has to cover the same ids: a control listed here but not there would stay disabled
// after the pane is enabled again. The count 30 is also fixed in the header.
const std::array<int, 30> kAllControls = {
    kMaxChars,    kVariable,   kSize,         kCharSpacing,      kIndent,           kLeftMargin,
    kRightMargin, kLineSpacing, kUrl,         kType,             kStyle,            kCharPosition,
    kTarget,      kFont,       kSelectable,   kShowBorder,       kEditable,         kColor,
    kBold,        kItalic,     kAlignLeft,    kAlignCenter,      kAlignRight,       kEmbedFont,
    kSizeSlider,  kCharSpacingSlider, kIndentSlider, kLeftMarginSlider, kRightMarginSlider, kLineSpacingSlider,
};

// An edit and its slider share one row, so either id finds the same range: 1245 and 1282 both give
// the size row, 8 to 96.
const NumberEditRange* FindNumberEdit(int id) {
    // A slider id of 0 means that the edit has none. Without that test, looking up id 0 would
    // return the Max Characters row.
    for (const NumberEditRange& range : kNumberEdits)
        if (range.edit == id || (range.slider != 0 && range.slider == id))
            return &range;
    return nullptr;
}

// An id that is not a slider's, even that of an edit with a slider, is accepted without a look at
// the text. Both bounds count as inside: for the size slider 96 is accepted and 97 is refused.
bool SliderAcceptsText(int sliderId, const std::string& text) {
    const NumberEditRange* range = FindNumberEdit(sliderId);
    if (!range || range->slider != sliderId)
        return true;
    const double value = NumberTextToDouble(text);
    return value >= range->minimum && value <= range->maximum;
}

// The list's order and the engine's codes are crossed: index 1 gives 2, index 2 gives 1, and any
// other index gives 0.
int CharPositionCode(int listIndex) {
    return listIndex == 1 ? 2 : listIndex == 2 ? 1 : 0;
}

// Only 3 is translated, to 4; 1 and 2 are the same on both sides.
int AlignmentCode(int paneAlignment) {
    return paneAlignment == 3 ? 4 : paneAlignment;
}

} // namespace TextPane

using namespace TextPane;

// ---- The stage ----

bool StageTextPaneOps::HasStageView() {
    return GetActiveViews().stage != nullptr;
}

// An unset hook gives null, which callers treat the same as no open editor.
CTextEditor* StageTextPaneOps::GetTextEditor() {
    const TextEditingHooks& hooks = GetTextEditingHooks();
    return hooks.activeEditor ? hooks.activeEditor() : nullptr;
}

CTextEditor* StageTextPaneOps::BeginTextEditing(CInstance& instance) {
    const TextEditingHooks& hooks = GetTextEditingHooks();
    return hooks.beginEditing ? hooks.beginEditing(instance) : nullptr;
}

// The hook takes precedence, and the stage view is asked only when no hook is set. With neither,
// the call does nothing.
void StageTextPaneOps::CommitTextEditor() {
    if (const TextEditingHooks& hooks = GetTextEditingHooks(); hooks.commitEditor)
        hooks.commitEditor();
    else if (IStageView* stage = GetActiveViews().stage)
        stage->CommitTextEditor();
}

void StageTextPaneOps::RedrawNow() {
    // The text changed under the stage's display: its items are built again.
    RedrawStage(true);
}

// The leading :: is needed here and in the other methods named like the function they call;
// without it the method would call itself without end.
void StageTextPaneOps::RedrawTimeline() {
    ::RedrawTimeline();
}

void StageTextPaneOps::FocusStage() {
    if (IStageView* stage = GetActiveViews().stage)
        stage->SetFocus();
}

bool StageTextPaneOps::HasSelection() {
    return GetSelection() != nullptr;
}

CInstance* StageTextPaneOps::GetSelectedTextInstance() {
    return ::GetSelectedTextInstance();
}

CTextElement* StageTextPaneOps::FindTextElement(int32_t id) {
    return FindMovieLibraryObject(id);
}

void StageTextPaneOps::ShowTextFormatInPane() {
    if (const TextEditingHooks& hooks = GetTextEditingHooks(); hooks.showFormatInPane)
        hooks.showFormatInPane();
}

void StageTextPaneOps::ShowSolidFillInShapePane(uint32_t colour) {
    ::ShowSolidFillInShapePane(colour);
}

void StageTextPaneOps::RefreshShapePane() {
    ::RefreshShapePane();
}

void StageTextPaneOps::AddUndoStep(int step) {
    ::AddUndoStep(step);
}

// ---- The pane ----

namespace {

// A value is handed on only when the control holds one and it differs from the last applied one.
bool Changed(const std::optional<int>& value, int applied) {
    // An empty control never counts as a change, so clearing an edit leaves the text's value
    // alone.
    return value && *value != applied;
}

// An empty control is remembered as -1. If the size goes from 30 to empty and an apply runs, -1 is
// stored, and typing 30 again counts as a change.
int Stored(const std::optional<int>& value) {
    return value.value_or(-1);
}

} // namespace

// The face goes to both sides of the comparison, so the first apply does not take it for a font
// change. The left button is only drawn pressed here; nothing is applied.
void CProperties3Core::Init(const std::string& initialFace) {
    m_controls.fontName = initialFace;
    m_applied.fontName = initialFace;
    m_window.SetButtonPressed(kAlignLeft, true);
}

void CProperties3Core::ShowControls(unsigned controls) {
    // What the display shows is what a click flips and what the next apply compares against.
    if (controls & TextPaneControl::Bold)
        m_boldToggle = m_controls.bold;
    if (controls & TextPaneControl::Italic)
        m_italicToggle = m_controls.italic;
    // The comma keeps both assignments under the if. The applied option moves along with the
    // toggle, so showing a text's value is not later mistaken for a change by the user.
    if (controls & TextPaneControl::Selectable)
        m_selectable = m_controls.selectable, m_appliedOptions.selectable = m_selectable ? 1 : 0;
    if (controls & TextPaneControl::ShowBorder)
        m_showBorder = m_controls.showBorder, m_appliedOptions.showBorder = m_showBorder ? 1 : 0;
    if (controls & TextPaneControl::Editable)
        m_editable = m_controls.editable, m_appliedOptions.editable = m_editable ? 1 : 0;
    m_window.ShowValues(controls);
    if (controls & TextPaneControl::Bold)
        m_window.SetButtonPressed(kBold, m_controls.bold);
    if (controls & TextPaneControl::Italic)
        m_window.SetButtonPressed(kItalic, m_controls.italic);
    // The three alignment buttons have consecutive ids, so alignment 1 maps to 1249 and 3 to 1251.
    // All three are set each time, which releases the earlier one.
    if (controls & TextPaneControl::Alignment)
        for (int a = 1; a <= 3; ++a)
            m_window.SetButtonPressed(kAlignLeft + a - 1, m_controls.alignmentFlag == a);
    if (controls & TextPaneControl::Selectable)
        m_window.SetButtonPressed(kSelectable, m_selectable);
    if (controls & TextPaneControl::ShowBorder)
        m_window.SetButtonPressed(kShowBorder, m_showBorder);
    if (controls & TextPaneControl::Editable)
        m_window.SetButtonPressed(kEditable, m_editable);
    // Type and Editable are the two inputs of EnableByType, so other values need no new pass. A
    // disabled pane is skipped because the pass would switch controls back on.
    if (m_enabled && (controls & (TextPaneControl::Type | TextPaneControl::Editable)))
        EnableByType();
}

// Enabling also applies the current values through OnTypeChanged. The flag has to be cleared
// before that, so that StoreValues takes this apply as the first one and records no undo step.
int CProperties3Core::EnableControls(bool enable) {
    m_appliedSinceEnabling = false;
    m_enabled = enable;
    if (enable) {
        OnTypeChanged();
        return 1;
    }
    for (int id : kAllControls)
        m_window.EnableControl(id, false);
    return 1;
}

// Sets the state of every control in kAllControls from the type and the Editable toggle, so it
// also undoes a full disable. For example, an Html field with Editable on has Max Characters
// enabled, but Selectable, URL and Target disabled.
void CProperties3Core::EnableByType() {
    const int type = m_controls.typeIndex;
    const bool isStatic = type == TextType::Static;
    const bool html = type == TextType::Html;
    // These controls apply to every type, so they are enabled without a condition.
    for (int id : {kType, kFont, kSize, kSizeSlider, kColor, kBold, kItalic, kAlignLeft, kAlignCenter, kAlignRight,
                   kIndent, kIndentSlider, kLeftMargin, kLeftMarginSlider, kRightMargin, kRightMarginSlider,
                   kLineSpacing, kLineSpacingSlider})
        m_window.EnableControl(id, true);
    for (int id : {kCharSpacing, kCharSpacingSlider, kCharPosition})
        m_window.EnableControl(id, isStatic);
    for (int id : {kStyle, kVariable, kShowBorder, kEditable, kEmbedFont})
        m_window.EnableControl(id, !isStatic);
    // An editable field is always selectable: the button stays greyed while Editable is on.
    m_window.EnableControl(kSelectable, !isStatic && !m_editable);
    // Image 0 is the normal picture. It has to be set back explicitly when Editable goes off, or
    // the grey one would stay.
    m_window.SetButtonImage(kSelectable, m_editable ? kSelectableGreyImage : 0);
    m_window.EnableControl(kMaxChars, !isStatic && m_editable);
    m_window.EnableControl(kUrl, html && !m_editable);
    m_window.EnableControl(kTarget, html && !m_editable);
}

void CProperties3Core::OnTypeChanged() {
    EnableByType();
    ApplyToText();
}

// Both copies must change together: applying reads Selectable, Show Border and Editable from the
// toggle members, but Bold and Italic from m_controls.
void CProperties3Core::FlipToggle(bool& toggle, bool& shown, int button) {
    toggle = !toggle;
    shown = toggle;
    m_window.SetButtonPressed(button, toggle);
}

void CProperties3Core::OnSelectable() {
    FlipToggle(m_selectable, m_controls.selectable, kSelectable);
    ApplyToText();
}

void CProperties3Core::OnShowBorder() {
    FlipToggle(m_showBorder, m_controls.showBorder, kShowBorder);
    ApplyToText();
}

// Editable decides whether Selectable, Max Characters, URL and Target can be used, so the controls
// are enabled anew before the apply.
void CProperties3Core::OnEditable() {
    FlipToggle(m_editable, m_controls.editable, kEditable);
    EnableByType();
    ApplyToText();
}

void CProperties3Core::OnBold() {
    FlipToggle(m_boldToggle, m_controls.bold, kBold);
    ApplyToText();
}

void CProperties3Core::OnItalic() {
    FlipToggle(m_italicToggle, m_controls.italic, kItalic);
    ApplyToText();
}

// The buttons act as a group with exactly one pressed; clicking the pressed one leaves it pressed.
// Values outside 1 to 3 are ignored before any button or value changes.
void CProperties3Core::OnAlignment(int alignment) {
    if (alignment < 1 || alignment > 3)
        return;
    for (int a = 1; a <= 3; ++a)
        m_window.SetButtonPressed(kAlignLeft + a - 1, a == alignment);
    m_controls.alignmentFlag = alignment;
    ApplyToText();
}

// The palette starts from the last applied colour, not from the control value.
void CProperties3Core::OnColorButton() {
    m_window.OpenColorPalette(uint32_t(m_applied.colour));
}

// Only the low 24 bits are kept, so 0xFF102030 becomes 0x102030. The stored and compared colours
// then never differ by the top byte alone.
void CProperties3Core::ApplyPaletteColor(uint32_t colour) {
    m_controls.colour = int(colour & 0xFFFFFF);
    m_window.ShowValues(TextPaneControl::Colour);
    ApplyToText();
}

// An open editor is committed first, so that the dialog starts from the text element with the
// edits in it. The results are written to the element only when the dialog returns true; otherwise
// it keeps its characters and flags.
void CProperties3Core::OnEmbedFont() {
    if (m_stage.GetTextEditor()) {
        m_stage.CommitTextEditor();
        m_stage.RedrawTimeline();
        m_stage.RedrawNow();
    }
    if (!m_stage.HasSelection())
        return;
    CInstance* instance = m_stage.GetSelectedTextInstance();
    // The editor is asked for again because the element must not be changed while an editor is
    // still open on the stage.
    if (!instance || m_stage.GetTextEditor())
        return;
    CTextElement* text = m_stage.FindTextElement(instance->FirstElementId());
    if (!text)
        return;
    std::string characters;
    std::array<uint8_t, kEmbeddedRangeCount> flags{};
    if (m_window.RunEmbedFontDialog(text->m_embeddedChars, text->m_embeddedRangeFlags, characters, flags))
        EmbedFont::StoreInText(*text, characters, flags);
}

// ---- Applying ----

TextPaneRecord CProperties3Core::ReadRecord() const {
    // Bold, italic, alignment and the options are not part of the record; the apply methods read
    // them from m_controls or the toggles.
    const TextPaneControls& c = m_controls;
    TextPaneRecord r;
    r.fontName = c.fontName;
    r.type = c.typeIndex;
    r.size = c.size;
    r.colour = c.colour;
    r.charSpacing = c.charSpacing;
    // An index outside the list, such as -1, leaves the position empty, so it is neither compared
    // nor applied.
    if (c.charPositionIndex >= 0 && c.charPositionIndex <= 2)
        r.charPosition = c.charPositionIndex;
    r.indent = c.indent;
    r.leftMargin = c.leftMargin;
    r.rightMargin = c.rightMargin;
    r.lineSpacing = c.lineSpacing;
    return r;
}

int CProperties3Core::CurrentMaxChars() const {
    return m_controls.maxChars.value_or(-1);
}

// At most one of the two apply methods does any work: the first needs an open editor and the
// second returns when there is one. StoreValues comes last because it overwrites the values that
// both compare against.
void CProperties3Core::ApplyToText() {
    const TextPaneRecord record = ReadRecord();
    ApplyValues(record);
    ApplyToSelectedText(record);
    StoreValues(record);
}

// Handles the case of an open editor. The variable name is set on each apply without a comparison,
// and the focus goes back to the stage at the end so that typing can go on there.
void CProperties3Core::ApplyValues(const TextPaneRecord& r) {
    if (!m_stage.HasStageView())
        return;
    CTextEditor* editor = m_stage.GetTextEditor();
    if (!editor)
        return;
    ApplyChangedFormat(r, *editor, false);
    editor->SetName(m_controls.variableName);
    ApplyTypeOptions(r, *editor);
    m_stage.FocusStage();
}

// Called after ApplyChangedFormat, which has already passed a changed type to the editor. The
// editor's own type picks the dynamic branch and the record's type the Html one; in any other case
// no option is set.
void CProperties3Core::ApplyTypeOptions(const TextPaneRecord& r, CTextEditor& editor) {
    const TextPaneControls& c = m_controls;
    const auto options = [&] {
        editor.SetLineType(c.lineType);
        editor.SetSelectable(m_selectable ? 1 : 0);
        editor.SetEditable(m_editable ? 1 : 0);
        editor.SetElementOption(m_showBorder ? 1 : 0);
    };
    if (editor.m_textType == TextType::Dynamic) {
        // A dynamic field has one link for all of its text.
        editor.SetLink(c.url, c.targetIndex);
        options();
        return;
    }
    if (r.type != TextType::Html)
        return;
    options();
    // URL and target are compared separately, and only the one that changed is written. Selected
    // runs with differing targets thus keep them when only the URL is edited.
    const bool url = c.url != m_appliedOptions.url;
    const bool target = c.targetIndex != m_appliedOptions.target;
    if (!url && !target)
        return;
    for (auto& run : editor.Runs()) {
        if (!editor.IsRunSelected(run.get()))
            continue;
        if (url)
            run->SetUrl(c.url);
        if (target)
            run->SetTarget(c.targetIndex);
    }
}

// Handles a selected text with no editor open. Options go straight to the element, while the
// format goes through a short editing session in ApplyFormatToTextInstance.
void CProperties3Core::ApplyToSelectedText(const TextPaneRecord& r) {
    if (!m_stage.HasStageView() || !m_stage.HasSelection() || m_stage.GetTextEditor())
        return;
    CInstance* instance = m_stage.GetSelectedTextInstance();
    if (!instance)
        return;
    CTextElement* text = m_stage.FindTextElement(instance->FirstElementId());
    if (!text)
        return;
    const TextPaneControls& c = m_controls;
    const TextPaneAppliedOptions& a = m_appliedOptions;
    // Static text takes none of the options below; only its format is applied.
    if (r.type != TextType::Static) {
        if (r.type == TextType::Html) {
            if (c.url != a.url)
                for (auto& run : text->m_runs)
                    run->SetUrl(c.url);
            if (c.targetIndex != a.target)
                for (auto& run : text->m_runs)
                    run->SetTarget(c.targetIndex);
        }
        if ((m_selectable ? 1 : 0) != a.selectable)
            text->SetOption1(m_selectable ? 1 : 0);
        if ((m_showBorder ? 1 : 0) != a.showBorder) {
            text->SetOption2(m_showBorder ? 1 : 0);
            // The border changes the box the text is laid out in.
            if (CTextEditor* editor = m_stage.BeginTextEditing(*instance)) {
                // The element already has the option by now, so when no editor could begin, only
                // this session and its redraw are left out.
                editor->SetElementOption(m_showBorder ? 1 : 0);
                m_stage.CommitTextEditor();
                m_stage.RedrawNow();
            }
        }
        if ((m_editable ? 1 : 0) != a.editable)
            text->SetOption3(m_editable ? 1 : 0);
        if (c.lineType != a.lineType)
            text->SetLineType(uint8_t(c.lineType));
        if (a.maxChars != -1 && c.maxChars && *c.maxChars != a.maxChars)
            text->SetMaxChars(*c.maxChars);
        if (c.variableName != a.variableName)
            text->SetVariableName(c.variableName);
    }
    ApplyFormatToTextInstance(*instance, r);
    m_stage.ShowTextFormatInPane();
}

// Spares the text an editing session when nothing differs. It has to test the same values as
// ApplyChangedFormat: one missing here would not reach a selected text when it is the only change.
bool CProperties3Core::FormatChanged(const TextPaneRecord& r) const {
    const TextPaneShownValues& a = m_applied;
    const TextPaneControls& c = m_controls;
    return !quarnel::EqualsNoCase(r.fontName, a.fontName) || r.type != a.type || Changed(r.size, a.size) ||
           r.colour != a.colour || (c.bold ? 1 : 0) != a.bold || (c.italic ? 1 : 0) != a.italic ||
           c.alignmentFlag != a.alignment || Changed(r.charSpacing, a.charSpacing) ||
           Changed(r.charPosition, a.charPosition) || Changed(r.indent, a.indent) ||
           Changed(r.leftMargin, a.leftMargin) || Changed(r.rightMargin, a.rightMargin) ||
           Changed(r.lineSpacing, a.lineSpacing);
}

// Begins editing, selects everything, applies the changes and commits, so a placed text passes
// through the same editor calls as one being edited. The editor is not used after the commit.
void CProperties3Core::ApplyFormatToTextInstance(CInstance& instance, const TextPaneRecord& r) {
    if (!m_stage.HasStageView() || instance.FirstKind() != ElementKind::Text)
        return;
    if (!FormatChanged(r))
        return;
    CTextEditor* editor = m_stage.BeginTextEditing(instance);
    if (!editor)
        return;
    // The whole text selected: from the start to just after the last run.
    int32_t line = 0, index = 0;
    if (!editor->Runs().empty() && editor->FindRunPosition(editor->Runs().back().get(), line, index)) {
        editor->SetSelection(0, 0, line, index + 1);
        editor->SetCaret(line, index + 1);
    }
    ApplyChangedFormat(r, *editor, true);
    m_stage.CommitTextEditor();
    m_stage.RedrawNow();
}

// The values that differ from the applied ones go to the editor. For a whole text, italic goes to every run
// and the alignment to every line.
void CProperties3Core::ApplyChangedFormat(const TextPaneRecord& r, CTextEditor& editor, bool wholeText) {
    // Changed is true only when a value is present, so the optionals dereferenced below are never
    // empty.
    const TextPaneShownValues& a = m_applied;
    const TextPaneControls& c = m_controls;
    if (!quarnel::EqualsNoCase(r.fontName, a.fontName))
        editor.SetFontName(r.fontName);
    if (r.type != a.type)
        editor.SetTextType(r.type);
    if (Changed(r.size, a.size))
        editor.SetFontSize(*r.size);
    // The shape pane shows the colour too, so it is told and refreshed only when the colour really
    // changed.
    if (r.colour != a.colour) {
        editor.SetTextColor(r.colour);
        m_stage.ShowSolidFillInShapePane(uint32_t(r.colour));
        m_stage.RefreshShapePane();
    }
    if ((c.bold ? 1 : 0) != a.bold)
        editor.SetFontWeight(WeightCode(c.bold));
    if ((c.italic ? 1 : 0) != a.italic) {
        if (wholeText)
            ApplyItalicToRuns(editor, c.italic ? 1 : 0);
        else
            editor.SetItalic(c.italic ? 1 : 0);
    }
    if (Changed(r.charSpacing, a.charSpacing))
        editor.SetRunOption(*r.charSpacing);
    // The comparison uses the list index and only the call gets the engine's code: index 1 is sent
    // as 2, while m_applied keeps 1.
    if (Changed(r.charPosition, a.charPosition))
        editor.SetCharPosition(CharPositionCode(*r.charPosition));
    // The same split holds for the alignment: right is compared and stored as 3 but sent as 4.
    if (c.alignmentFlag != a.alignment) {
        if (wholeText)
            ApplyAlignmentToLines(editor, AlignmentCode(c.alignmentFlag));
        else
            editor.SetAlignment(AlignmentCode(c.alignmentFlag));
    }
    if (Changed(r.indent, a.indent))
        editor.SetIndent(*r.indent);
    if (Changed(r.leftMargin, a.leftMargin))
        editor.SetLeftMargin(*r.leftMargin);
    if (Changed(r.rightMargin, a.rightMargin))
        editor.SetRightMargin(*r.rightMargin);
    if (Changed(r.lineSpacing, a.lineSpacing))
        editor.SetLineSpacing(*r.lineSpacing);
}

// Sets the value on the editor and its element as well as on the runs, so it is kept even when the
// text has no runs.
void CProperties3Core::ApplyItalicToRuns(CTextEditor& editor, int italic) {
    editor.m_italic = italic;
    if (CTextElement* element = editor.GetElement())
        element->m_italic = italic;
    TextRunList& runs = editor.Runs();
    // The first run tells whether the text is dynamic; if so, every run is changed whether it is
    // selected or not.
    const bool dynamic = !runs.empty() && runs.front()->m_wholeText == TextType::Dynamic;
    bool changed = false;
    for (auto& run : runs) {
        if (!dynamic && !editor.IsRunSelected(run.get()))
            continue;
        run->m_italic = uint8_t(italic);
        // The glyphs are built from the run's format, so this has to follow the change of
        // m_italic.
        run->BuildGlyphs();
        changed = true;
    }
    if (!changed)
        return;
    // The box and the lines depend on the new glyphs, so they are worked out after the loop, once
    // for all runs, and drawn last.
    editor.GrowBoxToFit();
    editor.LayoutLines();
    editor.Draw();
}

// Expects the engine's code, already converted by AlignmentCode, so right arrives as 4. The glyphs
// stay as they are; only the lines are laid out again.
void CProperties3Core::ApplyAlignmentToLines(CTextEditor& editor, int alignment) {
    editor.m_alignment = alignment;
    if (CTextElement* element = editor.GetElement())
        element->m_alignment = alignment;
    // Dynamic text has one alignment; otherwise every line, all of which is selected here.
    for (auto& run : editor.Runs())
        run->m_alignment = uint8_t(alignment);
    if (!editor.Runs().empty())
        editor.LayoutLines();
    editor.Draw();
}

// Runs on every apply, even when no text was there to take the values. A value set without a text
// is therefore not sent later unless it changes again.
void CProperties3Core::StoreValues(const TextPaneRecord& r) {
    TextPaneShownValues& a = m_applied;
    const TextPaneControls& c = m_controls;
    a.fontName = r.fontName;
    a.type = r.type;
    a.size = Stored(r.size);
    a.colour = r.colour;
    a.charSpacing = Stored(r.charSpacing);
    // Keeps the list index rather than the engine's code, to match what ReadRecord delivers next
    // time.
    a.charPosition = Stored(r.charPosition);
    a.indent = Stored(r.indent);
    a.leftMargin = Stored(r.leftMargin);
    a.rightMargin = Stored(r.rightMargin);
    a.lineSpacing = Stored(r.lineSpacing);
    a.bold = c.bold ? 1 : 0;
    a.italic = c.italic ? 1 : 0;
    a.alignment = c.alignmentFlag;
    TextPaneAppliedOptions& o = m_appliedOptions;
    o.selectable = m_selectable ? 1 : 0;
    o.showBorder = m_showBorder ? 1 : 0;
    o.editable = m_editable ? 1 : 0;
    o.lineType = c.lineType;
    o.maxChars = CurrentMaxChars();
    o.variableName = c.variableName;
    o.url = c.url;
    o.target = c.targetIndex;
    // The first apply after enabling only sets the flag; the second and later ones each add an
    // undo step.
    if (m_appliedSinceEnabling)
        m_stage.AddUndoStep(kUndoStep);
    else
        m_appliedSinceEnabling = true;
}
