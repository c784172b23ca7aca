/*
 * Lets library tests run the panel's rules without a window and read back what happened as plain
 * strings and numbers. A test fills the movie through the Add helpers, has the rows rebuilt by
 * core.SetMovie, selects rows and runs commands on the core. Whatever would open a window ends up
 * as a line in windows.calls, and undo steps end up as codes in doc. Undo is optional: until
 * StartHistory is called there is no document and Steps gives 0. Rows are looked up by kind index
 * and id, so they must be rebuilt after an addition before Row or Select can find it.
 */
#pragma once

// A current movie whose library the tests fill, the library's rules over it with recording windows, and the
// main frame's library pane reaching those rules, so that every RefreshLibraryPanel rebuilds their rows.
#include "editor/library/library_core.h"
#include "editor/library/library_strings.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/item_transfer.h"

#include <string>
#include <vector>

// Stands in for the panel's dialogs: a call is logged as a word followed by its main arguments, so
// a test can compare the whole sequence at once. Lists of places or ids are logged by their size
// alone.
class RecordingLibraryWindows : public ILibraryWindows {
public:
    bool RunRename(int kind, const std::string& oldName, CMovieModel&, std::string& newName) override {
        calls.push_back("rename " + std::to_string(kind) + " " + oldName);
        // An unset renameTo acts as a cancel and leaves newName untouched. With a value, the
        // result says whether the name changed: renaming "A" to "B" gives true, "A" to "A" gives
        // false.
        if (!renameTo)
            return false;
        newName = *renameTo;
        return newName != oldName;
    }
    void RunLinkage(CMovieModel&, CLinkage& linkage) override {
        calls.push_back("linkage");
        // The hook plays the user and edits the linkage in place; without one the linkage comes
        // back unchanged.
        if (onLinkage)
            onLinkage(linkage);
    }
    void RunNewSymbol(int32_t folderId) override { calls.push_back("newSymbol " + std::to_string(folderId)); }
    void ShowInstances(CMovieModel&, const std::vector<CElementLocation>& places) override {
        calls.push_back("instances " + std::to_string(places.size()));
    }
    void ShowFrames(const std::vector<CElementLocation>& places) override {
        calls.push_back("frames " + std::to_string(places.size()));
    }
    void ShowGraphics(CMovieModel&, const std::vector<int32_t>& ids) override {
        calls.push_back("graphics " + std::to_string(ids.size()));
    }
    void ShowProperties(CMovieModel&, int32_t kindIndex, int32_t id) override {
        calls.push_back("properties " + std::to_string(kindIndex) + " " + std::to_string(id));
    }
    void ShowInstanceOfName(const std::string& name) override { calls.push_back("instanceOf " + name); }
    void RunImport() override { calls.push_back("import"); }
    void RunExport(const CLibraryItem& item) override { calls.push_back("export " + item.m_text); }

    std::vector<std::string> calls;
    std::optional<std::string> renameTo;
    std::function<void(CLinkage&)> onLinkage;
};

// The history with the code of every step.
class CodedDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    int RecordUndoStep(int code) override {
        // Logged before the base class records the step, so the code is kept whatever the base
        // returns.
        codes.push_back(code);
        return FakeDocument::RecordUndoStep(code);
    }
    std::vector<int> codes;
};

class LibraryFrame : public FakeMainFrame {
public:
    LibraryFrame(CallLog& log, CLibraryCore& core) : FakeMainFrame(log), m_core(core) {}
    // Forwards to the core under test, so code that reaches the panel through the main frame
    // refreshes the same rows the test reads.
    int SetMovie(CMovieModel* movie) override { return m_core.SetMovie(movie); }

private:
    CLibraryCore& m_core;
};

class LibraryTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        m_previous = SetMainFrame(&libraryFrame);
    }
    void TearDown() override {
        SetMainFrame(m_previous);
        // The history is owned by doc, which dies with the fixture, so the global pointer is
        // cleared here.
        SetUndoHistory(nullptr);
        OpsTest::TearDown();
    }

    // The history starts from the movie as it stands.
    void StartHistory() {
        doc = std::make_unique<CodedDocument>(M());
        SetUndoHistory(doc.get());
        core.SetMovie(&M());
    }
    size_t Steps() const { return doc ? doc->codes.size() : 0; }

    CLibraryFolder* AddFolder(const std::string& name, CLibraryFolder* parent = nullptr) {
        auto folder = M().NewFolder();
        folder->m_name = name;
        // Taken before the move: the movie owns the folder afterwards, and the caller gets a plain
        // pointer to it.
        CLibraryFolder* raw = folder.get();
        M().AddFolder(std::move(folder), parent);
        return raw;
    }
    // A symbol of that kind with its timeline (a text with its text element); the library item id.
    int32_t AddSymbol(int32_t kind, const std::string& name, int32_t folderId = 0) {
        auto item = std::make_unique<CInstance>();
        int32_t elementId = 0;
        if (kind == ElementKind::Text) {
            elementId = M().AddLibraryObject(std::make_unique<CTextElement>());
        } else if (kind == ElementKind::Shape) {
            elementId = render_fixture::AddRect(M(), 10, 10, 1, 0)->m_id;
        } else {
            elementId = M().CreateTimeline(IndexToTimelineKind(kind), name)->m_id;
        }
        item->m_refs.emplace_back(kind, elementId);
        item->m_libraryName = name;
        // For a library item this field carries the folder id; pictures and sounds have m_folderId
        // for it.
        item->m_optionWord = folderId;
        const int32_t id = M().AssignSymbolName(std::move(item));
        M().FindLibraryItem(id)->m_libraryName = name; // duplicates of names stay as given
        // The name was just written directly, so the movie's indexes are dropped after the change.
        M().ForgetIndexes();
        return id;
    }
    // Has a name and a folder but no pixels, which is enough for tests of rows and folders.
    int32_t AddPicture(const std::string& name, int32_t folderId = 0) {
        auto image = std::make_unique<CBitmapElement>();
        image->m_name = name;
        image->m_folderId = folderId;
        return M().AddImage(std::move(image));
    }
    int32_t AddSound(const std::string& name, int32_t folderId = 0) {
        auto sound = std::make_unique<CSoundElement>();
        sound->m_name = name;
        sound->m_folderId = folderId;
        return M().AddSound(std::move(sound));
    }
    // Takes the library item's id, not the timeline's. It suits symbols made with a timeline, not
    // those of kind Text or Shape.
    CTimeline* TimelineOf(int32_t itemId) { return M().FindTimeline(M().FindLibraryItem(itemId)->FirstElementId()); }

    CLibraryRow* Row(int32_t kindIndex, int32_t id) { return core.Rows().FindRow({kindIndex, id}); }
    // Selects exactly these rows.
    void Select(std::initializer_list<LibraryItemKey> keys) {
        core.Rows().ClearSelection();
        for (const LibraryItemKey& key : keys) {
            CLibraryRow* row = core.Rows().FindRow(key);
            // A missing row ends Select at once, before the core is told of the selection, but the
            // calling test runs on.
            ASSERT_NE(row, nullptr) << key.kindIndex << " " << key.id;
            core.Rows().SetSelected(row, true);
        }
        // Told once, after the last row is marked, so the core sees the finished selection.
        core.OnSelectionChanged();
    }
    // The shown rows as "indent text", one per row.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (const CLibraryRow* row : core.Rows().Shown())
            out.push_back(std::to_string(row->m_indent) + " " + row->m_item->m_text);
        // A row with indent 1 and text "Logo" gives "1 Logo".
        return out;
    }
    std::vector<std::string> Messages() const { return messages.Texts(); }
    static std::string Text(int id) { return std::string(LibraryStrings::Text(id)); }

    RecordingLibraryWindows windows;
    // The order of these members matters: the core is built on windows and the frame on the core,
    // and members are constructed in the order they are declared.
    CLibraryCore core{windows};
    LibraryFrame libraryFrame{log, core};
    std::unique_ptr<CodedDocument> doc;

private:
    IMainFrame* m_previous = nullptr;
};
