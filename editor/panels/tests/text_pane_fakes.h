#pragma once

// What the text pane's tests share: a window that records what the pane's rules do with it, and a stage
// whose in-place editor is the real text engine working on a text of the current movie.
#include "editor/panels/text_pane_core.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/text/text_editor.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/text_element.h"
#include "platform/text.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace text_pane_test {

constexpr const char* kSans = "DejaVu Sans";

class FakeTextWindow : public ITextPaneWindow {
public:
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    void SetButtonPressed(int id, bool on) override { pressed[id] = on; }
    void SetButtonImage(int id, int image) override { images[id] = image; }
    void ShowValues(unsigned controls) override { shown |= controls; }
    bool SelectFont(std::string_view name) override {
        for (const char* face : {kSans, "DejaVu Serif"})
            if (quarnel::EqualsNoCase(face, name)) {
                core->Controls().fontName = face;
                return true;
            }
        return false;
    }
    void OpenColorPalette(uint32_t colour) override { palette = colour; }
    bool RunEmbedFontDialog(const std::string& characters, const std::array<uint8_t, kEmbeddedRangeCount>& flags,
                            std::string& newCharacters, std::array<uint8_t, kEmbeddedRangeCount>& newFlags) override {
        dialogGot = {characters, flags};
        newCharacters = dialogChars;
        newFlags = dialogFlags;
        return dialogOk;
    }

    CProperties3Core* core = nullptr;
    std::map<int, bool> enabled, pressed;
    std::map<int, int> images;
    unsigned shown = 0;
    std::optional<uint32_t> palette;
    bool dialogOk = false;
    std::string dialogChars;
    std::array<uint8_t, kEmbeddedRangeCount> dialogFlags{};
    std::optional<std::pair<std::string, std::array<uint8_t, kEmbeddedRangeCount>>> dialogGot;
};

// The editor as the stage begins it on a placed text: attached to the element and laid out.
inline std::unique_ptr<CTextEditor> EditorOf(CTextElement& text, CInstance* instance) {
    auto editor = std::make_unique<CTextEditor>(text);
    editor->Attach(&text, instance);
    editor->SetBox(text.m_left, text.m_top, text.m_right, text.m_bottom);
    editor->LayoutLines();
    return editor;
}

// The stage: the selection and the movie are the real current ones; the in-place editor is the test's.
class FakeTextStage : public ITextPaneStage {
public:
    bool HasStageView() override { return hasView; }
    CTextEditor* GetTextEditor() override { return editor.get(); }
    CTextEditor* BeginTextEditing(CInstance& instance) override {
        log.push_back("BeginTextEditing");
        CTextElement* text = FindMovieLibraryObject(instance.FirstElementId());
        if (!text)
            return nullptr;
        editor = EditorOf(*text, &instance);
        return editor.get();
    }
    void CommitTextEditor() override {
        log.push_back("CommitTextEditor");
        editor.reset();
    }
    void RedrawNow() override { log.push_back("RedrawNow"); }
    void RedrawTimeline() override { log.push_back("RedrawTimeline"); }
    void FocusStage() override { log.push_back("FocusStage"); }
    bool HasSelection() override { return GetSelection() != nullptr; }
    CInstance* GetSelectedTextInstance() override { return ::GetSelectedTextInstance(); }
    CTextElement* FindTextElement(int32_t id) override { return FindMovieLibraryObject(id); }
    void ShowTextFormatInPane() override { log.push_back("ShowTextFormatInPane"); }
    void ShowSolidFillInShapePane(uint32_t) override { log.push_back("ShowSolidFillInShapePane"); }
    void RefreshShapePane() override { log.push_back("RefreshShapePane"); }
    void AddUndoStep(int step) override {
        log.push_back("undo " + std::to_string(step));
        ::AddUndoStep(step);
    }

    bool hasView = true;
    std::unique_ptr<CTextEditor> editor;
    std::vector<std::string> log;
};

} // namespace text_pane_test
