// Caret movement and selection with the keyboard, typed characters, deletion, and cut, copy and paste.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/text_pane.h"
#include "model/text_run.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// Values m_lastModifier takes; kShift is the one OnKeyDown tests, to tell whether a Shift
// selection is already under way.
constexpr int kNoModifier = 0, kShift = 16, kCtrl = 17;

// The characters of UTF-8 text as runs hold them: UTF-16 code units, anything beyond the Basic
// Multilingual Plane as U+FFFD; "\r\n", "\r" and "\n" each give one carriage return. A zero ends it.
std::u16string RunCharacters(std::string_view text) {
    // Without a zero, find gives npos and substr keeps the whole text.
    const std::u16string units = quarnel::Utf8ToBmpUnits(text.substr(0, text.find('\0')));
    std::u16string out;
    out.reserve(units.size());
    for (size_t k = 0; k < units.size(); ++k) {
        const char16_t c = units[k];
        if (c == u'\r' || c == u'\n') {
            // The line feed of a pair is skipped so that "a\r\nb" gives a, \r, b: one break, not
            // two.
            if (c == u'\r' && k + 1 < units.size() && units[k + 1] == u'\n')
                ++k;
            out += u'\r';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// Returns whether the key was handled. Editing keys finish inside the first switch; movement keys
// leave it and work on the local position l, c, which reaches the caret and the selection only
// after the second switch.
bool CTextEditor::OnKeyDown(TextKey key, bool shift, bool ctrl, CTextClipboardStore& clipboard) {
    switch (key) {
    case TextKey::C:
    case TextKey::X:
    case TextKey::V:
        // Without Ctrl the character arrives through OnChar.
        if (!ctrl)
            return true;
        // Since this is not kShift, the next Shift+Home, End, Up or Down starts a new selection at
        // the caret.
        m_lastModifier = kCtrl;
        if (key == TextKey::C)
            Copy(clipboard);
        else if (key == TextKey::X)
            Cut(clipboard);
        else
            Paste(clipboard);
        return true;
    case TextKey::Delete:
        if (IsSelectionEmpty()) {
            DeleteForward();
        } else {
            EraseHighlight();
            DeleteSelection();
        }
        CollapseSelection();
        m_lastModifier = kNoModifier;
        ScrollCaretIntoView();
        ShowCaretFormat();
        return true;
    case TextKey::Home:
    case TextKey::End:
    case TextKey::Left:
    case TextKey::Right:
    case TextKey::Up:
    case TextKey::Down:
        break;
    default:
        return false;
    }

    // The first Shift movement puts both ends of the selection at the caret. Left and Right are
    // excepted while something is selected: they go on from the existing anchor.
    if (shift && m_lastModifier != kShift && (!(key == TextKey::Left || key == TextKey::Right) || IsSelectionEmpty()))
        SetSelection(m_caretLine, m_caretColumn, m_caretLine, m_caretColumn);
    // The selection collapses after the move, so its highlight is erased while its ends are still
    // known.
    if (!shift && !IsSelectionEmpty())
        EraseHighlight();

    int32_t l = m_caretLine, c = m_caretColumn;
    const int32_t lines = m_lineCount;
    // True just before the line's break: "ab\r" has 3 runs, so at column 2. It is worked out for
    // the starting line, before l changes.
    const bool atBreak = LineEndsWithBreak(l) && c == LineRunCount(l) - 1;
    // The column on a line reached by Up or Down.
    auto columnOn = [&](int32_t line, bool down) {
        const int32_t count = LineRunCount(line);
        const bool endsWithBreak = LineEndsWithBreak(line);
        // An empty line, or one holding just its break, has column 0 as its one place.
        if (count == 0 || (count == 1 && endsWithBreak)) {
            c = 0;
        } else if (c == count) {
            // The count includes the break, so column count would lie behind it; one step back
            // stays in front of it.
            if (endsWithBreak)
                --c;
        } else if (c > count && !shift) {
            // From column 8 onto a line of 5 runs the caret lands at 4, before the last run. If
            // Down reaches the text's very last run and it is no break, the column becomes 5, the
            // end of the text.
            c = count - 1;
            const CTextLine& target = *GetLine(line);
            const size_t last = target.m_firstRun + size_t(count) - 1;
            if (down && last + 1 == Runs().size() && !endsWithBreak)
                ++c;
        }
    };

    switch (key) {
    case TextKey::Home:
        c = 0;
        break;
    case TextKey::End:
        if (!GetLine(l)) {
            m_caretColumn = 0;
            return true;
        }
        // End stops before the break: column 2 for "ab\r", but 2 also for "ab" without one.
        c = LineRunCount(l) - (LineEndsWithBreak(l) ? 1 : 0);
        break;
    case TextKey::Left:
        if (c > 0) {
            --c;
        } else if (l > 0) {
            --l;
            if (!GetLine(l))
                return false;
            // Left from column 0 lands where End would on the line above.
            c = LineRunCount(l) - (LineEndsWithBreak(l) ? 1 : 0);
        }
        break;
    case TextKey::Right: {
        const int32_t count = LineRunCount(l);
        if (c < count && !atBreak) {
            // This moves within the line. Without Shift, the step from before a break goes to
            // column 0 of the next line; as l may reach m_lineCount, that includes the empty line
            // after a final break.
            ++c;
        } else if (!shift && atBreak && l < lines) {
            ++l;
            c = 0;
        } else if (shift && !(c < count && !atBreak) && l < lines - 1) {
            ++l;
            c = LineRunCount(l) > 0 ? 1 : 0;
        }
        // Never after the line break of the line the caret stands on (without Shift: started on).
        const int32_t judged = shift ? l : m_caretLine;
        if (c == LineRunCount(judged) && LineEndsWithBreak(judged))
            --c;
        c = std::max(c, 0);
        break;
    }
    case TextKey::Up:
        if (l > 0) {
            --l;
            if (!GetLine(l))
                return false;
            columnOn(l, false);
        } else if (shift) {
            // On the first line Shift+Up extends the selection to the start of the text.
            c = 0;
        }
        break;
    case TextKey::Down:
        if (l < lines - 1) {
            ++l;
            columnOn(l, true);
        } else if (l == lines - 1) {
            // On the last line Shift+Down extends to the line's end; without Shift the caret moves
            // only if a final break leaves an empty line to stand on.
            if (shift)
                c = LineRunCount(l);
            else if (LineEndsWithBreak(l)) {
                ++l;
                c = 0;
            }
        } else {
            return false; // no line below
        }
        break;
    default:
        break;
    }

    SetCaret(l, c);
    if (shift) {
        // Only this end follows the caret; the anchor stays, so repeated Shift movements grow or
        // shrink one selection.
        m_otherLine = l;
        m_otherColumn = c;
    } else {
        CollapseSelection();
    }
    m_lastModifier = shift ? kShift : kNoModifier;
    ScrollCaretIntoView();
    ShowCaretFormat();
    return true;
}

bool CTextEditor::OnChar(char32_t code) {
    if (code == 8) {
        if (IsSelectionEmpty()) {
            DeleteBackward();
        } else {
            EraseHighlight();
            DeleteSelection();
        }
        LayoutLines();
        return true;
    }
    // Besides carriage return, control characters are refused, as is 127; the caller gets false
    // for them.
    const bool typed = code == 13 || (code >= 32 && code <= 126) || code >= 128;
    if (!typed)
        return false;
    if (!IsSelectionEmpty())
        EraseHighlight();
    InsertText(code == 13 ? std::string("\r") : quarnel::CodePointToUtf8(code));
    return true;
}

// Gives each character a run of its own in the pane's current format, then inserts them all as one
// chain. An empty text gives an empty chain, which Cut uses to remove the selection.
void CTextEditor::InsertText(std::string_view text) {
    const TextFormat f = ReadTextPaneFormat();
    TextRunList chain;
    for (char16_t c : RunCharacters(text)) {
        auto run = std::make_unique<CTextRun>(f.fontName, f.size);
        if (c == u'\r') {
            run->SetCharacter(u'\r');
        } else if (c < 0x80) {
            run->m_charKind = RunCharKind::SingleByte;
            run->m_char = {uint8_t(c), 0, 0};
        } else {
            run->m_charKind = RunCharKind::DoubleByte;
            // Low byte first: U+20AC is stored as AC, 20.
            run->m_char = {uint8_t(c & 0xFF), uint8_t(c >> 8), 0};
        }
        run->m_wholeText = uint8_t(f.textType);
        run->m_charPosition = f.charPosition;
        run->m_formatByte = f.charSet;
        run->m_fontWeight = f.weight;
        run->m_italic = uint8_t(f.italic);
        run->m_colour = f.colour;
        run->m_alignment = uint8_t(f.alignment);
        run->m_lineSpacing = f.lineSpacing;
        run->m_runOption = f.charSpacing;
        run->m_indent = f.indent;
        run->m_leftMargin = f.leftMargin;
        run->m_rightMargin = f.rightMargin;
        // Measuring comes after the character and format are set, because the width below reads
        // m_advance.
        run->ApplyFont(m_fontFace, m_lastFontName);
        // The box must hold at least this one character with its margins, so it may grow here but
        // never shrinks. An advance of 20 with all else 0 needs 26. The sum is taken in 64 bits so
        // that large margins cannot overflow it.
        const int64_t needed =
            int64_t(run->m_leftMargin) + run->m_advance + run->m_runOption + run->m_rightMargin + run->m_indent + 6;
        if (m_boxRight < needed)
            m_boxRight = int32_t(std::min<int64_t>(needed, INT32_MAX));
        chain.push_back(std::move(run));
    }
    // Taken before the chain is moved away; the run object itself stays at its address, so IndexOf
    // can find it after the layout.
    const CTextRun* last = chain.empty() ? nullptr : chain.back().get();
    InsertRuns(std::move(chain));
    LayoutLines();
    if (last)
        PlaceCaretAfter(IndexOf(last));
    CollapseSelection();
    ScrollCaretIntoView();
    ShowCaretFormat();
}

// ---- Deletion ----

void CTextEditor::DeleteSelection() {
    // Exactly the runs the highlight shows go.
    const auto [s, e] = SelectedRange();
    EraseRuns(s, e);
    LayoutLines();
    // The caret goes behind the run before the gap; with s at 0 there is no such run.
    if (s > 0)
        PlaceCaretAfter(s - 1);
    else
        SetCaret(0, 0);
    CollapseSelection();
}

void CTextEditor::DeleteBackward() {
    size_t q = RunBeforeCaretIndex();
    // Must be checked before the arithmetic below, as kNone is no index.
    if (q == kNone)
        return; // the start of the text
    // After a final line break the break itself goes.
    if (m_caretLine == m_lineCount && m_caretColumn == 0 && q + 1 < m_laidOut && Runs()[q + 1]->IsLineBreak())
        ++q;
    EraseRuns(q, q + 1);
    LayoutLines();
    if (q > 0)
        PlaceCaretAfter(q - 1);
    else
        SetCaret(0, 0);
    CollapseSelection();
}

void CTextEditor::DeleteForward() {
    const size_t q = RunAtCaretIndex();
    if (q == kNone)
        return;
    // Read before erasing, since the size changes. If the last run goes, the caret is placed after
    // the new last one; in the middle it keeps its position and the following runs close up to it.
    const bool wasLast = q + 1 == Runs().size();
    EraseRuns(q, q + 1);
    LayoutLines();
    if (q == 0)
        SetCaret(0, 0);
    else if (wasLast)
        PlaceCaretAfter(q - 1);
    CollapseSelection();
}

// ---- Clipboard ----

bool CTextEditor::CopySelection(CTextClipboardStore& store, bool caretAtStart) {
    // Emptied first, so that after a failed copy Paste finds no kept runs and inserts plain text.
    store.keptText.clear();
    store.keptRuns.clear();
    if (IsSelectionEmpty())
        return false; // the system clipboard is left alone
    // Pairs compare by line, then column, so a becomes the earlier end even when the selection was
    // made backwards. Copy leaves the caret at b, Cut at a.
    std::pair<int32_t, int32_t> a{m_anchorLine, m_anchorColumn}, b{m_otherLine, m_otherColumn};
    if (b < a)
        std::swap(a, b);
    const auto [s, e] = SelectedRange();
    const auto& at = caretAtStart ? a : b;
    SetCaret(at.first, at.second);
    if (!store.clipboard || !store.clipboard->Open())
        return false;
    for (size_t k = s; k < e; ++k) {
        const CTextRun& run = *Runs()[k];
        store.keptText += run.IsLineBreak() ? std::string("\n") : run.GetCharacterText();
        // Separate copies, so that Cut or later edits of the text do not reach the kept runs.
        auto copy = std::make_unique<CTextRun>();
        copy->CopyFrom(run);
        store.keptRuns.push_back(std::move(copy));
    }
    // The result is held until the clipboard is closed; Cut deletes nothing when it is false.
    const bool put = store.clipboard->PutText(store.keptText);
    store.clipboard->Close();
    return put;
}

bool CTextEditor::Copy(CTextClipboardStore& clipboard) {
    return CopySelection(clipboard, false);
}

bool CTextEditor::Cut(CTextClipboardStore& clipboard) {
    if (!CopySelection(clipboard, true))
        return false; // what could not be copied is not lost
    InsertText("");
    return true;
}

bool CTextEditor::Paste(CTextClipboardStore& store) {
    if (!store.clipboard || !store.clipboard->Open())
        return false;
    const std::optional<std::string> text = store.clipboard->GetText();
    if (text) {
        // Equal text means the clipboard still holds what was last copied here. Any other text is
        // inserted in the pane's format.
        if (*text != store.keptText || store.keptRuns.empty()) {
            InsertText(*text);
            // Tested again because this branch also takes equal text without kept runs.
            if (*text != store.keptText)
                store.keptRuns.clear();
        } else {
            // The text is the one last copied here: the runs come back with their own formats.
            TextRunList copies;
            for (const auto& kept : store.keptRuns) {
                auto copy = std::make_unique<CTextRun>();
                // Copied once more, so the same runs can be pasted repeatedly.
                copy->CopyFrom(*kept);
                copies.push_back(std::move(copy));
            }
            // The branch requires kept runs, so there is a last one.
            const CTextRun* last = copies.back().get();
            InsertRuns(std::move(copies));
            LayoutLines();
            PlaceCaretAfter(IndexOf(last));
            CollapseSelection();
        }
    }
    store.clipboard->Close();
    return text.has_value();
}
