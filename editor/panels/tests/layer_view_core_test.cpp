#include "editor/panels/layer_view_core.h"

#include "editor/panels/layer_list_seams.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/sound_element.h"
#include "platform/file_io.h"
#include "swf/sound/sound_impl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a comparison with known text fails for a missing file too.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lets each stage edit begin, so the core's own rules decide the outcome of a test, and notes what
// was asked for. With timelineShown left false the move rules ignore which rows are visible;
// MoveRules turns it on.
class TestHost : public ILayerViewHost {
public:
    void RedrawList() override { ++redraws; }
    bool IsTimelineShown() const override { return timelineShown; }
    bool BeginStageEdit(int kind) override {
        edits.push_back(kind);
        return true;
    }
    void EndStageEdit() override {}

    int redraws = 0;
    bool timelineShown = false;
    std::vector<int> edits;
};

// The layer list as the other views reach it: the rules under test.
class CoreView : public ILayerView {
public:
    explicit CoreView(LayerViewCore& core) : m_core(core) {}
    void Redraw() override {}
    void SelectLayerElements(CLayer* layer) override { m_core.SelectLayerElements(layer); }
    void SelectCurrentLayer() override { m_core.SelectCurrentLayer(); }
    void SetDropTarget(CLayer* dragged, CLayer* target, bool above) override {
        m_core.SetDropTarget(dragged, target, above);
    }
    bool MoveDraggedLayer() override { return m_core.MoveDraggedLayer(); }

private:
    LayerViewCore& m_core;
};

// Answers for the wizard, the property dialog and the movie pane's sounds. A test sets the fields
// before the command and reads the logs after it.
class FakeLayerSeams : public ILayerListSeams {
public:
    int AddEffectWithWizard(CInstance& instance) override {
        // Below 1 the wizard adds nothing and the count is returned as it is. Otherwise the effect
        // goes to the end of the list and spans frames 1 to wizardFrames, so 4 gives 1 to 4.
        if (wizardFrames >= 1) {
            EffectEntry entry;
            entry.m_name = "Wizard";
            entry.m_startFrame = 1;
            entry.m_endFrame = wizardFrames;
            if (wizardShape)
                entry.m_shape = std::make_unique<CShapeElement>();
            instance.m_effects.push_back(std::move(entry));
        }
        return wizardFrames;
    }
    void PlaySoundElement(CSoundElement& sound) override { played.push_back(sound.m_name); }
    bool ShowResourceProperty(ResourceFileInfo& info) override {
        // Stored before the name is changed, so the tests see what the dialog was given and not
        // what it answered. With no newName set the dialog counts as cancelled.
        shown.push_back(info);
        if (!newName)
            return false;
        info.name = *newName;
        return true;
    }
    bool HasMoviePane() override { return true; }
    void DisableSound() override { log.push_back("DisableSound"); }
    void EnableSound() override { log.push_back("EnableSound"); }
    int32_t GetSelectedSoundId() override { return selectedSound; }
    bool SelectSound(int32_t id) override {
        log.push_back("SelectSound " + std::to_string(id));
        // Remembered so that a second sync finds the sound selected already and does not ask
        // again.
        selectedSound = id;
        return true;
    }
    void RefreshSound() override { log.push_back("RefreshSound"); }

    int wizardFrames = 0;
    bool wizardShape = false;
    std::optional<std::string> newName;
    std::vector<ResourceFileInfo> shown;
    std::vector<std::string> played;
    std::vector<std::string> log;
    int32_t selectedSound = 0;
};

// A scene of, top to bottom: the sound header H with sound layers S1 and S2, the folder layer F whose object
// has the effects E0 and E1 on the effect rows R0 and R1, and the plain objects A, B and C. The layer list is
// 150 × 400 from the origin: row p spans y 23 + 19 (p − 1) to 23 + 19 p − 1.
class LayerViewCoreTest : public OpsTest {
protected:
    // The base fixture comes first because the views and the movie used here are its own. The
    // effect clipboard outlives a test, so it is emptied or CanPaste would depend on what ran
    // before.
    void SetUp() override {
        OpsTest::SetUp();
        views.layers = &coreView;
        SetActiveViews(views);
        m_previousSeams = SetLayerListSeams(&layerSeams);
        GetEffectClipboard() = EffectEntry();
        Build(2);
    }
    // The history and the seams point into this fixture, so both are detached before its members
    // are destroyed.
    void TearDown() override {
        SetUndoHistory(nullptr);
        SetLayerListSeams(m_previousSeams);
        OpsTest::TearDown();
    }

    // The fixture with that many sound layers (0: no sound header either) and effects.
    void Build(int sounds, int effects = 2) {
        CTimeline& scene = Scene();
        scene.m_layers.clear();
        // Clearing the list destroys the layers, so the pointer to the current one must not
        // outlive them.
        scene.m_currentLayer = nullptr;
        M().m_sounds.clear();
        CLayer* last = nullptr;
        // Each call inserts below the layer added before it, so the order of the calls is the
        // order from top to bottom. The first call passes null into an empty list.
        auto add = [&](const std::string& name) {
            last = scene.InsertNewLayer(last);
            last->m_name = name;
            last->InitFrames(true);
            return last;
        };
        if (sounds > 0) {
            add("H");
            for (int k = 1; k <= sounds; ++k) {
                auto sound = std::make_unique<CSoundElement>();
                sound->SetNames("S" + std::to_string(k) + ".wav", "");
                CSoundImpl* impl = CreateSoundIns();
                // 1000 samples at a rate of 1000 make one second, the length the sound information
                // test expects.
                impl->m_sampleCount = 1000;
                impl->m_rate = 1000;
                sound->SetSoundInstance(impl);
                const int32_t id = M().AddSound(std::move(sound));
                // A sound layer is tied to its sound by the id in its first frame, so the sound
                // must be in the movie before the layer can name it.
                add("S" + std::to_string(k))->GetFrame(1)->m_sound.Set(id, CFrameSound::Event, 1, 0);
            }
        }
        CLayer* folder = add("F");
        CInstance* object = PlaceRect(folder, 1, 40, 40);
        // The effect entry and its row are added in the same turn, so row k stands for entry k.
        // The spans are E0 1 to 5, E1 2 to 8 and, when there are three, E2 3 to 11.
        for (int k = 0; k < effects; ++k) {
            EffectEntry entry;
            entry.m_name = "E" + std::to_string(k);
            entry.m_startFrame = 1 + k;
            entry.m_endFrame = 5 + 3 * k;
            object->m_effects.push_back(std::move(entry));
            CLayer* row = add("R" + std::to_string(k));
            row->m_kind = LayerKind::Effect;
            // The row's kind and the owner's id together make it part of the folder's run.
            row->m_ownerId = folder->m_id;
        }
        // Makes the folder 8 frames long, up to the end of E1. Removals tells by this count
        // whether a removal has cut the folder.
        if (effects > 0)
            folder->AddFrame(8);
        for (const char* name : {"A", "B", "C"})
            PlaceRect(add(name), 1, 60, 60);
        // The positions are renumbered before the rows are laid out, since the tests compare them
        // with the order on screen.
        scene.RenumberLayers();
        scene.SetCurrentLayerById(folder->m_id);
        Layout();
    }
    void Layout() {
        Grid().SetLayerPaneRect(&Scene(), 0, 0, 150, 400);
        Grid().RefreshRows();
    }
    // Undo and redo load the movie again: the timeline is found anew each time.
    CTimeline& Scene() { return *GetCurrentTimeline(); }
    CTimelineGrid& Grid() { return Scene().m_grid; }
    // Look a layer up again after Build, undo or redo instead of keeping the pointer. An unknown
    // name reports a failure and returns null.
    CLayer* L(const std::string& name) {
        for (const auto& layer : Scene().m_layers)
            if (layer->m_name == name)
                return layer.get();
        ADD_FAILURE() << "no layer " << name;
        return nullptr;
    }
    std::string Order() {
        std::string out;
        for (const auto& layer : Scene().m_layers)
            out += (out.empty() ? "" : " ") + layer->m_name;
        return out;
    }
    // The effect each effect row of F stands for, row by row: "R1=E1 R0=E0".
    std::string RowEntries() {
        std::string out;
        CLayer* folder = L("F");
        const CInstance* object = folder->GetFirstElement();
        // Rows and entries are paired by their place in the run, not by name. A row with no entry
        // left shows as "?", which makes a lost effect visible in the compared text.
        size_t k = 0;
        for (CLayer* row = folder->NextLayer(); row && row->m_kind == LayerKind::Effect; row = row->NextLayer(), ++k)
            out += (out.empty() ? "" : " ") + row->m_name + "=" +
                   (k < object->m_effects.size() ? object->m_effects[k].m_name : "?");
        return out;
    }
    // For the first row, y 23 to 41, this gives 32. The layer needs a row in the grid, so a
    // changed list has to be laid out first.
    int MidY(const CLayer* layer) {
        const CGridRow* row = Grid().FindRow(layer->m_id);
        return (row->m_top + row->m_bottom) / 2;
    }
    const CGridRow& Row(const std::string& name) { return *Grid().FindRow(L(name)->m_id); }
    // The row's layer becomes the only selected one, as a click on it does.
    void Select(const std::string& name) {
        // The press is resolved from its y, so the rows must match the present layers. x = 75 is
        // clear of the expander at the left and of the eye and lock columns at the right, and
        // releasing at the same point drags nothing.
        Layout();
        core.LeftDown(75, MidY(L(name)), 150, 400);
        core.LeftUp(75, MidY(L(name)));
    }
    // Starts a new history with its index at 0. Calling it again replaces the one before, so steps
    // are counted from the latest call.
    void Record() {
        document.emplace(M());
        SetUndoHistory(&*document);
    }

    // The order of these members matters: the core takes the host by reference and coreView takes
    // the core, so each is constructed after what it refers to.
    TestHost host;
    LayerViewCore core{host};
    CoreView coreView{core};
    FakeLayerSeams layerSeams;
    std::optional<FakeDocument> document;

private:
    ILayerListSeams* m_previousSeams = nullptr;
};

TEST_F(LayerViewCoreTest, DropTargetsWhileDragging) {
    struct Case {
        const char* what;
        const char* dragged;
        std::vector<std::string> over; // the rows the pointer passes, the last one where it stops
        int dy;                        // from the last row's middle
        const char* target;            // null: no target
        bool above;
        const char* lineRow; // the drop line at that row's top (edge 0), bottom + 1 (1) or top − 1 (−1)
        int edge;
    } cases[] = {
        {"up onto a plain row", "C", {"B", "A"}, 0, "A", true, "A", 0},
        {"down onto a plain row", "A", {"B"}, 0, "B", false, "B", 1},
        {"up onto an effect row: above its folder", "B", {"R1"}, 0, "F", true, "F", -1},
        {"the sound header: no drag", "H", {}, 0, nullptr, true, nullptr, 0},
        {"up past the sound group: below it", "B", {"A", "S1"}, -100, "F", true, "F", 0},
        {"an effect row up onto its folder: first", "R1", {"F"}, 0, "R0", true, "F", 1},
        {"an effect row down past its run: last", "R0", {"R1", "A"}, 0, "R1", false, "A", 0},
        {"a folder over its own effect row", "F", {"R0"}, 0, nullptr, true, nullptr, 0},
        {"over its own row only", "A", {"A"}, 5, nullptr, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that the expected rows do not depend on the case before.
        Build(2);
        CLayer* dragged = L(c.dragged);
        core.LeftDown(75, MidY(dragged), 150, 400);
        // The header never arms a drag, so there is no pointer path to follow and the case ends
        // here.
        if (std::string(c.dragged) == "H") {
            EXPECT_FALSE(core.m_dragArmed) << c.what << ": the sound header is not dragged";
            core.LeftUp(75, MidY(dragged));
            continue;
        }
        ASSERT_TRUE(core.m_dragArmed) << c.what;
        // The offset applies to the last row alone. For S1, whose middle is at 23 + 19 + 9 = 51,
        // the offset −100 ends at −49, above the whole pane.
        for (size_t k = 0; k < c.over.size(); ++k)
            core.DragMove(MidY(L(c.over[k])) + (k + 1 == c.over.size() ? c.dy : 0));
        if (!c.target) {
            EXPECT_EQ(core.m_dropTarget, nullptr) << c.what;
        } else {
            EXPECT_EQ(core.m_dropTarget, L(c.target)) << c.what;
            EXPECT_EQ(core.m_dropAbove, c.above) << c.what;
            const CGridRow& row = Row(c.lineRow);
            // For the drop below B, row 8, the line is at 174 + 1 = 175, the top of the next row.
            // For the drop above F, row 4, it is at 80 − 1 = 79.
            EXPECT_EQ(core.m_dropLineY, c.edge == 0  ? row.m_top
                                        : c.edge > 0 ? row.m_bottom + 1
                                                     : row.m_top - 1)
                << c.what;
        }
        // The target is cleared first so that the release has nothing to move; this test is about
        // the target alone.
        core.m_dropTarget = nullptr;
        core.LeftUp(75, 0);
    }
}

TEST_F(LayerViewCoreTest, MovingALayerKeepsItsRunAndItsRowsPairedWithTheirEntries) {
    struct Case {
        const char* what;
        int effects;
        const char *dragged, *target;
        bool above;
        bool moved;
        const char* order;   // after the move
        const char* entries; // F's rows with their entries after the move
    } cases[] = {
        {"an effect row above its folder's first", 2, "R1", "R0", true, true, "H S1 S2 F R1 R0 A B C", "R1=E1 R0=E0"},
        {"an effect row below its run", 3, "R0", "R2", false, true, "H S1 S2 F R1 R2 R0 A B C", "R1=E1 R2=E2 R0=E0"},
        {"an effect row by several places up", 3, "R2", "R0", true, true, "H S1 S2 F R2 R0 R1 A B C",
         "R2=E2 R0=E0 R1=E1"},
        {"a layer up above a folder", 2, "C", "F", true, true, "H S1 S2 C F R0 R1 A B", "R0=E0 R1=E1"},
        {"a folder with its run below a layer", 2, "F", "B", false, true, "H S1 S2 A B F R0 R1 C", "R0=E0 R1=E1"},
        {"a drop above a target below the dragged layer", 2, "A", "C", true, false, nullptr, nullptr},
        {"a drop above the layer right after the run", 2, "F", "A", true, false, nullptr, nullptr},
        {"an effect row onto another folder's layer", 2, "R0", "A", true, false, nullptr, nullptr},
        {"a folder onto its own effect row", 2, "F", "R1", false, false, nullptr, nullptr},
        {"the dragged layer itself", 2, "B", "B", true, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Cases with three effects let a row jump over more than its neighbour, where swapping two
        // entries would give a wrong pairing.
        Build(2, c.effects);
        const std::string before = Order();
        // The stored bytes show changes that the order of the names would not, such as a
        // renumbered position or an altered kind.
        const Bytes bytes = StoredMovieBytes(M());
        core.SetDropTarget(L(c.dragged), L(c.target), c.above);
        EXPECT_EQ(core.MoveDraggedLayer(), c.moved) << c.what;
        if (!c.moved) {
            EXPECT_EQ(Order(), before) << c.what;
            EXPECT_EQ(StoredMovieBytes(M()), bytes) << c.what << ": the movie is as it was";
            continue;
        }
        EXPECT_EQ(Order(), c.order) << c.what;
        EXPECT_EQ(RowEntries(), c.entries) << c.what;
        // The difference of the two addresses is the index in the vector, so positions must run 1,
        // 2, 3 and so on without gaps after the move.
        for (const auto& layer : Scene().m_layers)
            EXPECT_EQ(layer->m_position, 1 + (&layer - &Scene().m_layers.front())) << c.what;
    }
}

TEST_F(LayerViewCoreTest, MoveSelectedLayersReselectsAndRecordsOneStep) {
    Record();
    Select("F");
    ASSERT_EQ(Grid().m_selectedRows.size(), 3u) << "the folder with its effect rows";
    // No dragged layer is given: MoveSelectedLayers takes what is selected, here F with R0 and R1.
    core.SetDropTarget(nullptr, L("C"), false);
    ASSERT_TRUE(core.MoveSelectedLayers());
    EXPECT_EQ(Order(), "H S1 S2 A B C F R0 R1");
    std::vector<int32_t> rows;
    for (const CSelectedRow& row : Grid().m_selectedRows)
        rows.push_back(row.m_position);
    // F lands in seventh place, after H, S1, S2, A, B and C, and its two rows follow. The
    // selection has to move along with them.
    EXPECT_EQ(rows, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(document->m_index, 1);
    ExpectUndoAndRedoRestore(*document, M(), "moved");

    // A refused move records nothing.
    Select("A");
    // "Above" with a target below the moved layer is refused, as in the cases of the test before.
    core.SetDropTarget(nullptr, L("B"), true);
    EXPECT_FALSE(core.MoveSelectedLayers());
    EXPECT_EQ(document->m_index, 1);
}

TEST_F(LayerViewCoreTest, MaskRelationsFollowTheMovedLayer) {
    struct Case {
        const char* what;
        const char *dragged, *target;
        bool above;
        // Kinds of the layers that are not effect rows after the move, top to bottom: N normal, M the mask, k
        // masked by it.
        const char* kinds;
    } cases[] = {
        {"under the mask: masked, and so is every layer below", "C", "A", false, "N M k k"},
        {"under a masked layer: masked by its mask", "C", "B", false, "N M k k"},
        {"a masked layer to the top: normal", "B", "F", true, "N N M N"},
        {"a mask to the top masks every layer after it", "A", "F", true, "M k k k"},
    };
    for (const Case& c : cases) {
        // Without sounds the scene is F, R0, R1, A, B, C. With A as the mask and B masked by it,
        // moving C below A gives F, A, C, B, so C takes on A's mask and B keeps it.
        Build(0);
        L("A")->m_kind = LayerKind::Mask;
        L("B")->m_kind = LayerKind::Masked;
        L("B")->m_maskId = L("A")->m_id;
        core.SetDropTarget(L(c.dragged), L(c.target), c.above);
        ASSERT_TRUE(core.MoveDraggedLayer()) << c.what;
        for (const auto& layer : Scene().m_layers) {
            // A is the one mask in the scene, so a masked layer that names another id has kept or
            // picked up a wrong relation.
            if (layer->m_kind == LayerKind::Masked) {
                EXPECT_EQ(layer->m_maskId, L("A")->m_id) << c.what << " " << layer->m_name;
            }
        }
        EXPECT_EQ(L("R0")->m_kind, LayerKind::Effect) << c.what << ": effect rows keep their kind";
        std::string shown;
        for (const auto& layer : Scene().m_layers)
            if (layer->m_kind != LayerKind::Effect)
                shown += std::string(shown.empty() ? "" : " ") + (layer->m_kind == LayerKind::Mask     ? "M"
                                                                  : layer->m_kind == LayerKind::Masked ? "k"
                                                                                                       : "N");
        EXPECT_EQ(shown, c.kinds) << c.what << " (" << Order() << ")";
    }
}

TEST_F(LayerViewCoreTest, MoveRules) {
    struct Case {
        const char* layer;
        bool up, down;
    } cases[] = {
        {"H", false, false}, // the sound header: nothing before it, sound layers after it
        {"S1", false, true}, // the first sound stays under the header
        {"S2", true, false}, // the last sound before a drawing layer
        {"F", false, true},  // not above the sounds
        {"R0", false, true}, // the first effect row
        {"R1", true, false}, // the last effect row
        {"A", true, true},   {"C", true, false},
    };
    // The timeline counts as hidden here, so these answers come from the order of the layers
    // alone.
    for (const Case& c : cases) {
        Select(c.layer);
        EXPECT_EQ(core.CanMoveLayerUp(), c.up) << c.layer;
        EXPECT_EQ(core.CanMoveLayerDown(), c.down) << c.layer;
    }
    // With the timeline shown, the rows at the top and in the bottom band of a pane six rows high.
    host.timelineShown = true;
    // Six rows of 19 under the 23 pixels of the header. It has to follow Select, which lays the
    // pane out 400 high again.
    auto shortPane = [&] {
        Grid().SetLayerPaneRect(&Scene(), 0, 0, 150, 23 + 19 * 6);
        Grid().RefreshRows();
    };
    Select("S2");
    shortPane();
    EXPECT_TRUE(core.CanMoveLayerUp());
    // S2 is the third row, so scrolling to row 3 puts it at the top of the pane. LayoutRows is
    // what applies the new first row.
    Grid().m_firstVisibleRow = 3;
    Grid().LayoutRows();
    EXPECT_FALSE(core.CanMoveLayerUp()) << "the topmost visible row";
    Grid().m_firstVisibleRow = 1;
    Grid().LayoutRows();
    // F is row 4, at y 80 to 98, well above the end of the six-row pane; R1 below is row 6, the
    // last one in it.
    Select("F");
    shortPane();
    EXPECT_TRUE(core.CanMoveLayerDown());
    Select("R1");
    shortPane();
    EXPECT_FALSE(core.CanMoveLayerDown()) << "in the bottom band";
}

TEST_F(LayerViewCoreTest, MoveCommandsStepOverRuns) {
    Record();
    Select("A");
    // The layer above A is the effect row R1, yet the step has to clear the whole run F, R0, R1.
    core.OnMoveUp();
    EXPECT_EQ(Order(), "H S1 S2 A F R0 R1 B C") << "above the folder, not between it and its rows";
    ExpectUndoAndRedoRestore(*document, M(), "move up");
    Select("F");
    // Here the run itself moves: F takes R0 and R1 with it past the single layer B.
    core.OnMoveDown();
    EXPECT_EQ(Order(), "H S1 S2 A B F R0 R1 C");
    Select("R0");
    core.OnMoveDown();
    EXPECT_EQ(RowEntries(), "R1=E1 R0=E0");
    ExpectUndoAndRedoRestore(*document, M(), "effect row down");
    // The commands must not leave a target behind, or a later release of the mouse could act on
    // it.
    EXPECT_EQ(core.m_dropTarget, nullptr);
}

TEST_F(LayerViewCoreTest, Removals) {
    struct Case {
        const char* what;
        int sounds;
        std::vector<const char*> removed; // selected and removed in turn
        const char* order;
        const char* current;
        size_t movieSounds;
        size_t effects;
        int folderFrames; // -1: not checked
    } cases[] = {
        {"an effect row", 2, {"R0"}, "H S1 S2 F R1 A B C", "R1", 2, 1, -1},
        {"the last effect row cuts its folder to frame 1", 2, {"R0", "R1"}, "H S1 S2 F A B C", "F", 2, 0, 1},
        {"a folder layer: its rows and effects, not its frames", 2, {"F"}, "H S1 S2 F A B C", "F", 2, 0, 8},
        {"the sound header with every sound", 2, {"H"}, "F R0 R1 A B C", "F", 0, 2, -1},
        {"a sound layer", 2, {"S1"}, "H S2 F R0 R1 A B C", "S2", 1, 2, -1},
        {"the only sound layer takes its header", 1, {"S1"}, "F R0 R1 A B C", "F", 0, 2, -1},
        {"a plain layer: nothing", 2, {"A"}, "H S1 S2 F R0 R1 A B C", "A", 2, 2, -1},
    };
    for (const Case& c : cases) {
        Build(c.sounds);
        Record();
        // Select looks the layer up again in each round, which is needed because the undo and redo
        // check has loaded the movie anew.
        for (const char* name : c.removed) {
            Select(name);
            const int steps = document->m_index;
            core.OnRemove();
            // The wording of the case decides here: one with "nothing" in its text must record no
            // step. Keep that word when editing the table.
            if (std::string(c.what).find("nothing") != std::string::npos) {
                EXPECT_EQ(document->m_index, steps) << c.what;
                continue;
            }
            // Each removal is a step of its own, also when it takes a header, its sounds or a
            // folder's rows along.
            EXPECT_EQ(document->m_index, steps + 1) << c.what;
            ExpectUndoAndRedoRestore(*document, M(), c.what);
        }
        EXPECT_EQ(Order(), c.order) << c.what;
        EXPECT_EQ(Scene().m_currentLayerId, L(c.current)->m_id) << c.what;
        EXPECT_EQ(M().m_sounds.size(), c.movieSounds) << c.what;
        // Removing a folder layer takes its effects and their rows, but the layer and its object
        // remain.
        ASSERT_NE(L("F")->GetFirstElement(), nullptr) << c.what << ": the object stays";
        EXPECT_EQ(L("F")->GetFirstElement()->m_effects.size(), c.effects) << c.what;
        if (c.folderFrames >= 0) {
            EXPECT_EQ(L("F")->GetFrameCount(), c.folderFrames) << c.what;
        }
    }
}

TEST_F(LayerViewCoreTest, RemovingTheLastSoundWithItsHeaderLeavesNoLayers) {
    Build(1);
    // The eight layers are cut down to H and S1, so that removing the sound empties the timeline.
    while (Scene().m_layers.size() > 2)
        Scene().m_layers.pop_back();
    // The grid still has rows for the layers just dropped, so it is laid out again before the
    // click.
    Layout();
    Record();
    Select("S1");
    core.OnRemoveSound();
    EXPECT_TRUE(Scene().m_layers.empty());
    EXPECT_EQ(Scene().m_currentLayer, nullptr);
    EXPECT_TRUE(M().m_sounds.empty());
    ExpectUndoAndRedoRestore(*document, M(), "no layers");
    EXPECT_NE(std::find(layerSeams.log.begin(), layerSeams.log.end(), "RefreshSound"), layerSeams.log.end());
}

// The clicks and commands that record a step, each undone and redone to the exact bytes; the row clicks
// select nothing.
TEST_F(LayerViewCoreTest, TogglesRecordOneStepEach) {
    struct Case {
        const char* what;
        int x; // in the row of A (or the header when the row is null)
        const char* row;
        int step;
        // The check looks its layers up by name when it runs, so it works on the scene that Build
        // has just made.
        std::function<bool()> changed;
    } cases[] = {
        {"A's eye", 120, "A", LayerViewCore::kToggleStep, [this] { return !(L("A")->m_flags & CLayer::kShown); }},
        {"A's lock", 140, "A", LayerViewCore::kToggleStep, [this] { return !(L("A")->m_flags & CLayer::kEditable); }},
        {"F's expander", 5, "F", LayerViewCore::kFolderStep,
         [this] { return L("F")->GetCollapsed() != 0 && L("R0")->m_hiddenByOwner; }},
        {"the header's lock", 140, nullptr, LayerViewCore::kToggleStep,
         [this] { return !(L("C")->m_flags & CLayer::kEditable); }},
    };
    for (const Case& c : cases) {
        Build(2);
        // B is selected before the clicks, so a click that wrongly selects A or F shows as a
        // changed row.
        Select("B");
        Record();
        const int32_t selected = Grid().m_selectedRows.front().m_position;
        // y = 10 lies in the header strip, which ends where the first row begins at 23.
        const int y = c.row ? MidY(L(c.row)) : 10;
        core.LeftDown(c.x, y, 150, 400);
        core.LeftUp(c.x, y);
        EXPECT_TRUE(c.changed()) << c.what;
        EXPECT_FALSE(core.m_dragArmed) << c.what;
        ASSERT_EQ(document->m_index, 1) << c.what;
        EXPECT_EQ(Grid().m_selectedRows.front().m_position, selected) << c.what << ": the row is not selected";
        ExpectUndoAndRedoRestore(*document, M(), c.what);
    }
    // The eye and lock columns of the sound header, and any place on a sound row or an effect row, only
    // select.
    Build(2);
    Record();
    for (const char* row : {"H", "S1", "R0"})
        for (int x : {120, 140}) {
            Layout();
            core.LeftDown(x, MidY(L(row)), 150, 400);
            core.LeftUp(x, MidY(L(row)));
            // These clicks do select the row, unlike the same columns on A above, and leave both
            // flags set.
            EXPECT_EQ(core.GetFirstSelectedLayer(), L(row)) << row << " at " << x;
            EXPECT_EQ(L(row)->m_flags & (CLayer::kShown | CLayer::kEditable), CLayer::kShown | CLayer::kEditable);
        }
    EXPECT_EQ(document->m_index, 0);
    // The expander acts on the press; no release is sent. The step counted below is the first in
    // this history, as the clicks before it recorded none.
    core.LeftDown(5, MidY(L("H")), 150, 400);
    EXPECT_EQ(L("H")->GetCollapsed(), 1) << "the header's expander opens and closes its sounds";
    EXPECT_TRUE(L("S1")->m_hiddenByOwner);
    EXPECT_EQ(document->m_index, 1);

    // Lock and Unlock from the menu.
    Build(2);
    Record();
    Select("A");
    core.SetLayerEditable(false);
    EXPECT_FALSE(L("A")->m_flags & CLayer::kEditable);
    ExpectUndoAndRedoRestore(*document, M(), "locked");
    // Selected again because the undo and redo check has loaded the movie anew.
    Select("A");
    core.SetLayerEditable(true);
    EXPECT_TRUE(L("A")->m_flags & CLayer::kEditable);
    ExpectUndoAndRedoRestore(*document, M(), "unlocked");
}

TEST_F(LayerViewCoreTest, EffectClipboard) {
    Record();
    Select("A");
    EXPECT_FALSE(core.CanPaste()) << "nothing copied yet";
    core.OnCopyEffect();
    // Copying needs an effect row, so a plain layer must not put an empty entry on offer.
    EXPECT_FALSE(core.CanPaste()) << "a copy on a plain layer leaves the clipboard empty";

    Select("R1");
    core.OnCopyEffect();
    EXPECT_EQ(document->m_index, 0) << "Copy records nothing";
    EXPECT_TRUE(core.CanPaste());
    Select("F");
    core.OnPasteEffect();
    // The text before the first "=" is the name of the pasted row, which the test does not fix, so
    // it is cut away. The effects are now E1, E0, E1.
    EXPECT_EQ(RowEntries().substr(RowEntries().find('=')), "=E1 R0=E0 R1=E1") << "on a folder: first";
    ExpectUndoAndRedoRestore(*document, M(), "pasted on the folder");

    Select("R0");
    core.OnPasteEffect();
    const CInstance* object = L("F")->GetFirstElement();
    // Pasting on R0 puts another E1 at index 1 and pushes E0 to index 2, giving E1, E1, E0, E1.
    ASSERT_EQ(object->m_effects.size(), 4u);
    EXPECT_EQ(object->m_effects[1].m_name, "E1") << "before the row's own effect";
    EXPECT_EQ(object->m_effects[2].m_name, "E0");
    EXPECT_EQ(document->m_index, 2);

    // Cut: copied, removed, one step.
    Select("R0");
    core.OnCutEffect();
    // The cut replaces the E1 copied before, so the clipboard holds the effect just removed.
    EXPECT_EQ(GetEffectClipboard().m_name, "E0");
    EXPECT_EQ(L("F")->GetFirstElement()->m_effects.size(), 3u);
    ExpectUndoAndRedoRestore(*document, M(), "cut");
}

TEST_F(LayerViewCoreTest, ReplaceTakesTheWizardsEffectIntoTheRowsPlace) {
    Record();
    struct Case {
        const char* what;
        int frames;
        bool shape;
        const char* name;
        int32_t start, end;
    } cases[] = {
        {"the wizard adds nothing", 0, false, "E0", 1, 5},
        {"an effect with a shape of its own", 4, true, "E0", 1, 5},
        {"a plain effect of 4 frames", 4, false, "Wizard", 1, 4},
    };
    // The cases share one scene, so the one that really replaces E0 has to stay last.
    for (const Case& c : cases) {
        layerSeams.wizardFrames = c.frames;
        layerSeams.wizardShape = c.shape;
        Select("R0");
        const int steps = document->m_index;
        core.OnReplaceEffect();
        const CInstance* object = L("F")->GetFirstElement();
        // The wizard appends to the object's list, so in the last two cases there are briefly
        // three entries. Two must remain, whether the new one takes E0's place or is dropped.
        ASSERT_EQ(object->m_effects.size(), 2u) << c.what;
        EXPECT_EQ(object->m_effects[0].m_name, c.name) << c.what;
        EXPECT_EQ(object->m_effects[0].m_startFrame, c.start) << c.what;
        EXPECT_EQ(object->m_effects[0].m_endFrame, c.end) << c.what;
        // A refused replacement records no step; the name expected afterwards tells the two
        // outcomes apart.
        EXPECT_EQ(document->m_index, steps + (std::string(c.name) == "Wizard" ? 1 : 0)) << c.what;
    }
    ExpectUndoAndRedoRestore(*document, M(), "replaced");
}

TEST_F(LayerViewCoreTest, UpdateRules) {
    // An entry with frames set counts as copied, so CanPaste is true on each layer of the table.
    GetEffectClipboard().m_startFrame = GetEffectClipboard().m_endFrame = 1;
    // A and B differ only in this flag, which is what turns Lock and Unlock round between their
    // two lines.
    L("B")->m_flags &= ~CLayer::kEditable;
    struct Case {
        const char* layer;
        bool effect, paste, remove, lock, unlock, sound, removeButton, soundMenu;
    } cases[] = {
        {"H", false, true, false, false, true, false, true, true},
        {"S1", false, true, false, false, true, true, true, true},
        {"F", false, true, true, true, false, false, true, false},
        {"R0", true, true, true, false, false, false, true, false},
        {"A", false, true, false, true, false, false, false, false},
        {"B", false, true, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        Select(c.layer);
        EXPECT_EQ(core.CanEffectCommand(), c.effect) << c.layer;
        EXPECT_EQ(core.CanPaste(), c.paste) << c.layer;
        EXPECT_EQ(core.CanRemove(), c.remove) << c.layer;
        EXPECT_EQ(core.CanLock(), c.lock) << c.layer;
        EXPECT_EQ(core.CanUnlock(), c.unlock) << c.layer;
        EXPECT_EQ(core.CanSoundCommand(), c.sound) << c.layer;
        // The button follows a wider rule than the Remove command: on H and S1 the command is off
        // while the button is on.
        EXPECT_EQ(core.IsRemoveButtonEnabled(), c.removeButton) << c.layer;
        EXPECT_EQ(core.WantsSoundMenu(), c.soundMenu) << c.layer;
    }
}

// A press on the row that is selected already keeps its rows (a drag moves them all) and selects its layer's
// element again, whatever the stage or a frame cell selected since; the Transform page follows.
TEST_F(LayerViewCoreTest, APressOnTheSelectedRowSelectsItsElementAgain) {
    struct Case {
        const char* row;
        const char* since; // whose element the stage selected since; null: nothing
    } cases[] = {{"A", "B"}, {"A", nullptr}, {"F", "C"}};
    for (const Case& c : cases) {
        Select(c.row);
        // A copy, because the press under test works on the grid's own list.
        const std::vector<CSelectedRow> rows = Grid().m_selectedRows;
        // Clears the stage's selection but leaves the grid's rows, the state in which the two
        // disagree.
        ClearTimelineSelection();
        if (c.since) {
            const CInstance* other = L(c.since)->GetFirstElement();
            CSelectionItem entry;
            entry.m_layerId = L(c.since)->m_id;
            entry.m_frameNumber = other->m_frameNumber;
            entry.m_instanceId = other->m_instanceId;
            Scene().m_selection.push_back(entry);
        }
        // Empties the call log, so what is found below was caused by the press itself.
        TakeLog();
        core.LeftDown(75, MidY(L(c.row)), 150, 400);
        EXPECT_TRUE(core.m_clickOnSelected) << c.row;
        EXPECT_TRUE(core.m_dragArmed) << c.row;
        ASSERT_EQ(Grid().m_selectedRows.size(), rows.size()) << c.row;
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(Grid().m_selectedRows[k].m_position, rows[k].m_position) << c.row;
        // One element even for F, whose selected rows are three: the effect rows have no selection
        // entry of their own.
        ASSERT_EQ(Scene().m_selection.size(), 1u) << c.row;
        EXPECT_EQ(Scene().m_selection[0].m_layerId, L(c.row)->m_id) << c.row;
        EXPECT_EQ(Scene().m_selection[0].m_instanceId, L(c.row)->GetFirstElement()->m_instanceId) << c.row;
        EXPECT_TRUE(Scene().m_selection[0].m_primary) << c.row;
        const CallLog calls = TakeLog();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "seams.UpdatePanelsForSelection 1 3"), calls.end()) << c.row;
        core.LeftUp(75, MidY(L(c.row)));
        EXPECT_EQ(Scene().m_selection.size(), 1u) << c.row;
    }
}

TEST_F(LayerViewCoreTest, TheSavedSelectionBelongsToItsTimeline) {
    Select("A");
    ASSERT_EQ(Scene().m_selection.size(), 1u);
    // The instance and layer are kept as numbers, to be compared after the selection has been
    // emptied and another scene shown.
    const int32_t idA = Scene().m_selection[0].m_instanceId;
    const int32_t layerA = L("A")->m_id;
    CTimeline* first = &Scene();
    // Every layer hidden from the header: the selection is set aside.
    Layout();
    // The eye column is the second of two 19-pixel columns counted from the right edge: 150 − 38 +
    // 5 = 117, five pixels into it.
    const int eyeX = 150 - 2 * 19 + 5;
    core.LeftDown(eyeX, 10, 150, 400);
    EXPECT_TRUE(Scene().m_selection.empty());
    EXPECT_EQ(core.SavedCount(), 1u);

    // Another scene, with layer ids of its own that repeat the first scene's.
    CTimeline* other = M().CreateScene("");
    // The current timeline is held both as an id and as a reference, so the two are changed
    // together here and on the way back.
    M().m_currentTimelineId = other->m_id;
    M().SetCurrentTimelineRef(other);
    CLayer* layer = other->m_layers.front().get();
    // Layers are added until the new scene has given out layerA too. Without a repeated id the
    // saved entry could not match here, and the check would pass for the wrong reason.
    while (other->m_nextLayerId <= layerA)
        layer = other->InsertNewLayer(layer);
    layer->InitFrames(true);
    PlaceRect(layer, 1, 10, 10);
    other->RenumberLayers();
    ASSERT_NE(other->FindLayer(layerA), nullptr);
    other->m_grid.SetLayerPaneRect(other, 0, 0, 150, 400);
    other->m_grid.RefreshRows();
    core.RestoreSelection();
    EXPECT_TRUE(other->m_selection.empty()) << "the first scene's entries stay with it";

    M().m_currentTimelineId = first->m_id;
    M().SetCurrentTimelineRef(first);
    Layout();
    // The second press on the header's eye shows the layers again, and that brings back the
    // entries saved for this scene and empties the store.
    core.LeftDown(eyeX, 10, 150, 400);
    ASSERT_EQ(Scene().m_selection.size(), 1u) << "shown again: the selection comes back";
    EXPECT_EQ(Scene().m_selection[0].m_instanceId, idA);
    EXPECT_EQ(core.SavedCount(), 0u);
}

TEST_F(LayerViewCoreTest, SelectingARowSyncsTheMoviePanesSounds) {
    Select("H");
    // The header has no sound of its own, so the pane's sounds are disabled and nothing is
    // selected there.
    EXPECT_EQ(layerSeams.log, (std::vector<std::string>{"DisableSound"}));
    layerSeams.log.clear();
    Select("S2");
    const int32_t id = L("S2")->GetSound(&M())->m_id;
    // The order counts: the pane is enabled before the sound is selected in it.
    EXPECT_EQ(layerSeams.log, (std::vector<std::string>{"EnableSound", "SelectSound " + std::to_string(id)}));
    layerSeams.log.clear();
    core.SyncMovieSoundPane();
    EXPECT_EQ(layerSeams.log, (std::vector<std::string>{"EnableSound"})) << "its item is selected already";
    core.OnPlaySound();
    EXPECT_EQ(layerSeams.played, (std::vector<std::string>{"S2.wav"}));
}

class SoundInformationTest : public LayerViewCoreTest {
protected:
    void SetUp() override {
        LayerViewCoreTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's folder; one
        // left behind under the same name is removed first.
        folder = fs::temp_directory_path() / ("layer_view_sound_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // 2048 bytes are the 2.0 kilobytes expected from the dialog's data, and other.wav takes a
        // name that a rename will ask for.
        quarnel::WriteFileAtomically(folder / "drum.wav", std::string(2048, 'x'));
        quarnel::WriteFileAtomically(folder / "other.wav", "other");
        sound = L("S1")->GetSound(&M());
        sound->SetNames("drum.wav", (folder / "drum.wav").string());
        Select("S1");
    }
    void TearDown() override {
        fs::remove_all(folder);
        LayerViewCoreTest::TearDown();
    }
    fs::path folder;
    CSoundElement* sound = nullptr;
};

TEST_F(SoundInformationTest, ARenameMovesTheFileInItsFolder) {
    Record();
    layerSeams.newName = "beat";
    EXPECT_EQ(core.OnSoundInformation(), LayerViewCore::SoundInfoResult::kRenamed);
    ASSERT_EQ(layerSeams.shown.size(), 1u);
    const ResourceFileInfo& info = layerSeams.shown[0];
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.name, "drum.wav");
    EXPECT_EQ(info.location, folder.string()) << "the file is named as the sound: its folder";
    EXPECT_FLOAT_EQ(info.sizeKilobytes, 2.0f);
    EXPECT_FLOAT_EQ(info.lengthSeconds, 1.0f);
    // The new name was given without an extension, and the sound keeps its own: "beat" becomes
    // beat.wav in both the name and the path.
    EXPECT_EQ(sound->m_name, "beat.wav");
    EXPECT_EQ(sound->m_path, (folder / "beat.wav").string());
    EXPECT_TRUE(fs::exists(folder / "beat.wav"));
    EXPECT_FALSE(fs::exists(folder / "drum.wav"));
    EXPECT_EQ(document->m_index, 0) << "no undo step: the file has moved";
}

TEST_F(SoundInformationTest, RefusedAndFailedRenamesChangeNothing) {
    struct Case {
        const char* name;
        // In order: other.wav exists already, two names contain a folder separator, and the last
        // differs from the present name in case alone.
        LayerViewCore::SoundInfoResult result;
    } cases[] = {
        {"other", LayerViewCore::SoundInfoResult::kMoveFailed},
        {"../x", LayerViewCore::SoundInfoResult::kRefusedName},
        {"a/b", LayerViewCore::SoundInfoResult::kRefusedName},
        {"DRUM.WAV", LayerViewCore::SoundInfoResult::kUnchanged},
    };
    for (const Case& c : cases) {
        messages.Clear();
        layerSeams.newName = c.name;
        EXPECT_EQ(core.OnSoundInformation(), c.result) << c.name;
        EXPECT_EQ(sound->m_name, "drum.wav") << c.name;
        EXPECT_EQ(sound->m_path, (folder / "drum.wav").string()) << c.name;
        EXPECT_TRUE(fs::exists(folder / "drum.wav")) << c.name;
        // The file in the way must keep its contents, so a rename may not overwrite it.
        EXPECT_EQ(FileText(folder / "other.wav"), "other") << c.name;
        // A refused or failed rename tells the user with one message; an unchanged name passes
        // silently.
        EXPECT_EQ(messages.Texts().size(), c.result == LayerViewCore::SoundInfoResult::kUnchanged ? 0u : 1u) << c.name;
    }
    // This is where "../x" would have put the file, one level above the sound's folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.wav"));

    // A path without a folder shows no dialog.
    layerSeams.shown.clear();
    sound->m_path = "drum.wav";
    EXPECT_EQ(core.OnSoundInformation(), LayerViewCore::SoundInfoResult::kNothing);
    EXPECT_TRUE(layerSeams.shown.empty());
}

} // namespace
