#include "model/component_file.h"

#include "component_fixture.h"
#include "model_test_util.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using component_fixture::BuildSource;
using component_fixture::BuildTarget;
using component_fixture::CheckReferences;
using component_fixture::ComponentBytes;
using component_fixture::Resolved;

const Bytes kHeader = {'Q', 'N', 'C', 1, 0, CTransferBase::kBuild, kModelSchema, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Bytes Header(const char* magic, uint8_t major, uint8_t minor, uint8_t build, uint16_t schema = 0) {
    return {uint8_t(magic[0]), uint8_t(magic[1]), uint8_t(magic[2]), major, minor, build, uint8_t(schema),
            uint8_t(schema >> 8), 0, 0, 0, 0, 0, 0, 0, 0};
}

void Append(Bytes& bytes, int32_t v) {
    for (int k = 0; k < 4; ++k)
        bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

// A body with nothing but the item fields (and, in this system's format, no placement settings), nine
// empty groups and the item itself, an empty text 5. Its record is laid out as the format holds it: this
// system's at the schema kHeader names, an older format's without what later schemas added.
Bytes EmptyBody(bool currentFormat) {
    Bytes body;
    Append(body, ElementKind::Text);
    Append(body, 5);
    body.push_back(0); // empty name
    if (currentFormat)
        body.push_back(0);
    for (int k = 0; k < 10; ++k) {
        Append(body, k == 5 ? 1 : 0);
        if (k == 5) {
            CTextElement text;
            text.m_id = 5;
            const Bytes record = StoreBytes(text, currentFormat ? kModelSchema : 0);
            body.insert(body.end(), record.begin(), record.end());
        }
    }
    return body;
}

int Load(CMovieModel& target, const Bytes& bytes, int32_t* kind = nullptr, int32_t* id = nullptr) {
    CModelFile file(&target);
    return file.LoadBytes(bytes, kind, id);
}

class ComponentFileTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        source = BuildSource(&ids);
        target = BuildTarget();
    }

    // The exported clip, placed with a few settings that the file carries to its next placement.
    Bytes ClipComponent() {
        CInstance placed;
        placed.SetInstanceName("spin");
        placed.m_scaleX = 2.0;
        placed.m_colourOn = 1;
        placed.m_colour.Edit().m_alphaMultiply = 40;
        placed.m_effects.push_back(movie_fixture::detail::Effect(2, 6));
        return ComponentBytes(*source, ElementKind::MovieClip, ids.fixture.clip, &placed);
    }

    component_fixture::SourceIds ids;
    std::unique_ptr<CMovieModel> source;
    std::unique_ptr<CMovieModel> target;
};

TEST(ComponentHeader, IsWrittenAsSixteenBytesAndAReadingTransferRefusesToStore) {
    CModelFile file(nullptr);
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    try {
        file.Serialize(ar);
        FAIL() << "a component reader stored a body";
    } catch (const quarnel::ArchiveError& e) {
        EXPECT_EQ(e.GetCause(), quarnel::ArchiveError::WriteOnly);
    }
    ar.Close();
    EXPECT_EQ(bytes, kHeader);
}

TEST(ComponentHeader, AcceptsTheVersionsOfEachMagic) {
    struct Case {
        const char* magic;
        uint8_t major, minor, build;
        bool accepted, oldFormat;
    } cases[] = {
        {"QNC", 1, 0, 8, true, false},  {"qnc", 1, 0, 6, true, false},  {"QNC", 1, 0, 9, false, false},
        {"QNC", 1, 0, 7, true, false},
        {"QNC", 1, 1, 0, false, false}, {"QNC", 0, 9, 99, true, false}, {"QNC", 2, 0, 0, false, false},
        {"JWC", 3, 9, 200, true, true}, {"JWC", 4, 0, 255, true, true}, {"JWC", 4, 1, 33, true, true},
        {"JWC", 4, 1, 34, false, true}, {"jwc", 2, 0, 0, false, true},  {"lkc", 1, 1, 33, true, true},
        {"LKC", 0, 0, 0, true, true},   {"lkc", 1, 1, 34, false, true}, {"lkc", 2, 0, 0, false, true},
        {"XYZ", 1, 0, 6, false, false},
    };
    for (const Case& c : cases) {
        SetOldFormatFlag(false);
        EXPECT_EQ(CTransferBase::CheckModelFileHeader(c.magic, c.major, c.minor, c.build), c.accepted)
            << c.magic << ' ' << int(c.major) << '.' << int(c.minor) << '.' << int(c.build);
        EXPECT_EQ(GetOldFormatFlag(), c.oldFormat) << c.magic;
    }
    SetOldFormatFlag(false);
}

TEST_F(ComponentFileTest, AClipImportsIntoAFullMovieWithEveryIdRemapped) {
    const Bytes bytes = ClipComponent();
    const Bytes sourceBefore = movie_fixture::StoreMovie(*source);
    const size_t lineStyles = target->m_lineStyles.GetStyles().size();

    int32_t kind = 0, id = 0;
    ASSERT_EQ(Load(*target, bytes, &kind, &id), 1) << ::testing::PrintToString(messages.Texts());
    EXPECT_FALSE(GetOldFormatFlag());
    EXPECT_EQ(movie_fixture::StoreMovie(*source), sourceBefore) << "exporting changed the source";

    // Timelines are read graphics first, then clips: the target's counter stood at 40.
    EXPECT_EQ(kind, ElementKind::MovieClip);
    EXPECT_EQ(id, 42);
    ASSERT_NE(target->FindTimelineOfKind(TimelineKind::Graphic, 41), nullptr);
    EXPECT_EQ(CheckReferences(*target), "");
    // The clip shows exactly what it showed in the source, through the target's own ids.
    const std::string shown = Resolved(*source, ElementKind::MovieClip, ids.fixture.clip);
    for (const char* part : {"timeline:", "shape:", "fill:", "line:", "image:", "sound:", "text:"})
        EXPECT_NE(shown.find(part), std::string::npos) << "the clip shows no " << part;
    EXPECT_EQ(Resolved(*target, ElementKind::MovieClip, id), shown);
    EXPECT_EQ(Resolved(*target, ElementKind::Graphic, 41), Resolved(*source, ElementKind::Graphic, ids.fixture.graphic));

    // Each kind continued from the target's counter.
    EXPECT_EQ(target->m_shapeIdCounter, 72);
    EXPECT_EQ(target->m_imageIdCounter, 9);
    EXPECT_EQ(target->m_soundIdCounter, 13); // sounds 3 and 4; 5 belongs to a scene
    EXPECT_EQ(target->m_textIdCounter, 21);
    EXPECT_EQ(target->m_timelineIdCounter, 42);
    // The gradient fill takes the smallest free id, the picture's fill the next; the stroke already existed.
    EXPECT_NE(target->m_fillStyles.GetFillStyle(6), nullptr);
    EXPECT_EQ(target->m_fillStyles.GetFillStyle(7)->m_bitmapRef, 9);
    EXPECT_EQ(target->m_lineStyles.GetStyles().size(), lineStyles);

    // One library item per text and symbol; the clip's takes its name from the file, the picture keeps its own.
    ASSERT_EQ(target->m_libraryItems.size(), 3u);
    EXPECT_EQ(target->GetItemName(ElementKind::MovieClip, 42), "Spinner");
    EXPECT_TRUE(target->FindLibraryItemOf(ElementKind::Graphic, 41));
    EXPECT_TRUE(target->FindLibraryItemOf(ElementKind::Text, 21));
    EXPECT_EQ(target->m_symbolCounter, 33);
    EXPECT_EQ(target->FindImage(9)->m_name, "Sky");
    EXPECT_EQ(target->FindImage(9)->m_folderId, 0) << "the source's folders do not travel";

    // The placement settings wait for the next placement.
    ASSERT_NE(target->m_pendingInstance, nullptr);
    EXPECT_EQ(target->m_pendingInstance->InstanceName(), "spin");
    EXPECT_EQ(target->m_pendingInstance->m_scaleX, 2.0);
    EXPECT_EQ(target->m_pendingInstance->m_colour->m_alphaMultiply, 40);
    ASSERT_EQ(target->m_pendingInstance->m_effects.size(), 1u);
    EXPECT_EQ(target->m_pendingInstance->m_effects[0].m_endFrame, 6);
    ASSERT_EQ(target->PlaceItemInFirstFrame(ElementKind::MovieClip, target->FindLibraryItemOf(4, 42)->m_instanceId), 1);
    EXPECT_EQ(target->m_scenes[0]->m_layers[0]->GetFrame(1)->FirstInstance()->InstanceName(), "spin");
}

TEST_F(ComponentFileTest, ImportingTwiceGivesTwoCopiesAndTheTargetStoresAndLoadsAgain) {
    const Bytes bytes = ClipComponent();
    int32_t first = 0, second = 0;
    ASSERT_EQ(Load(*target, bytes, nullptr, &first), 1);
    ASSERT_EQ(Load(*target, bytes, nullptr, &second), 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(Resolved(*target, ElementKind::MovieClip, first), Resolved(*target, ElementKind::MovieClip, second));
    EXPECT_EQ(CheckReferences(*target), "");
    EXPECT_EQ(movie_fixture::CheckMovieConsistency(*target), "");
    const Bytes stored = movie_fixture::StoreMovie(*target);
    EXPECT_EQ(movie_fixture::StoreMovie(*movie_fixture::LoadMovie(stored)), stored);
}

// A symbol's linkage (its library item's, which no record holds) comes back with the symbol; a file
// without any is the format as it always was. An identifier the movie already gives an item (the same
// component read twice) is not given to a second one.
TEST_F(ComponentFileTest, ALinkageComesBackWithItsSymbolAndNeverTwice) {
    const Bytes plain = ComponentBytes(*source, ElementKind::MovieClip, ids.fixture.clip);
    source->FindLibraryItemOf(ElementKind::MovieClip, ids.fixture.clip)
        ->m_linkage.Edit()
        .Set(CLinkage::Export, "hero_id", "", "Hero", 1);
    const Bytes linked = ComponentBytes(*source, ElementKind::MovieClip, ids.fixture.clip);
    ASSERT_GT(linked.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), linked.begin())) << "the linkage follows the groups";

    int32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(Load(*target, linked, nullptr, &first), 1);
    const CLinkage& read = *target->FindLibraryItemOf(ElementKind::MovieClip, first)->m_linkage;
    EXPECT_EQ(read.m_type, CLinkage::Export);
    EXPECT_EQ(read.m_identifier, "hero_id");
    EXPECT_EQ(read.m_className, "Hero");
    EXPECT_EQ(read.m_exportInFirstFrame, 1);
    ASSERT_EQ(Load(*target, linked, nullptr, &second), 1);
    EXPECT_TRUE(target->FindLibraryItemOf(ElementKind::MovieClip, second)->m_linkage->StoresDefaults());
    ASSERT_EQ(Load(*target, plain, nullptr, &third), 1);
    EXPECT_TRUE(target->FindLibraryItemOf(ElementKind::MovieClip, third)->m_linkage->StoresDefaults());
    EXPECT_EQ(movie_fixture::CheckMovieConsistency(*target), "");
}

// Each reference kind follows its item: a tiled bitmap fill keeps its sign, a frame sound its options, and
// a shape component (no library item, no name) gives the shape's new id.
TEST_F(ComponentFileTest, ReferencesFollowTheirItems) {
    CMovieModel small;
    GetEditorState().SetMovie(&small);
    small.AddImage(NewBitmapElementFromImage(quarnel::Image(3, 3, 0xFF00FF00)));
    const int32_t imageId = small.AddImage(NewBitmapElementFromImage(quarnel::Image(2, 2, 0xFFFF0000)));
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = small.m_fillStyles.AddBitmapFill(-imageId);
    // Regions may name a style of the table, or hold a bitmap fill of their own.
    CFillRegion named, own;
    named.m_fillStyleRef = small.m_fillStyles.AddSolidFill(0x00FF00, 100);
    named.m_lineStyleRef = small.m_lineStyles.AddLineStyle(7.0f, 0x0000FF, 100);
    own.m_fillStyleRef = -1;
    own.m_ownFillStyle.Edit().m_type = FillType::Bitmap;
    own.m_ownFillStyle.Edit().m_bitmapRef = imageId;
    shape->m_regions.push_back(std::move(named));
    shape->m_regions.push_back(std::move(own));
    const int32_t shapeId = small.AddShape(std::move(shape));
    for (int k = 1; k <= 4; ++k)
        small.AddSound(component_fixture::MakeSound("s" + std::to_string(k), uint8_t(k), 10));
    CTimeline* graphic = small.CreateTimeline(TimelineKind::Graphic, "G");
    CLayer* layer = graphic->m_layers.front().get();
    layer->AddFrame(3);
    layer->InsertKeyframe(3, 0);
    layer->GetFrame(3)->m_sound.Set(4, CFrameSound::Stream, 3, CFrameSound::FadeOut);
    movie_fixture::detail::Place(small, layer->GetFrame(1), ElementKind::Shape, shapeId, 0, 0);
    GetEditorState().SetMovie(movie.get());

    int32_t kind = 0, id = 0;
    ASSERT_EQ(Load(*target, ComponentBytes(small, ElementKind::Graphic, graphic->m_id), &kind, &id), 1);
    const CFrame* frame = target->FindTimelineOfKind(TimelineKind::Graphic, id)->m_layers.front()->GetFrame(3);
    EXPECT_EQ(frame->m_sound.m_soundId, 12);
    EXPECT_EQ(frame->m_sound.m_syncMode, CFrameSound::Stream);
    EXPECT_EQ(frame->m_sound.m_loopCount, 3);
    EXPECT_EQ(frame->m_sound.m_effectKind, CFrameSound::FadeOut);
    const CShapeElement* imported = target->FindShape(71);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(target->m_fillStyles.GetFillStyle(imported->m_fillStyleId)->m_bitmapRef, -9);
    EXPECT_EQ(target->m_fillStyles.GetFillStyle(imported->m_regions[0].m_fillStyleRef)->m_colour, 0x6400FF00u);
    EXPECT_EQ(target->m_lineStyles.GetLineStyle(imported->m_regions[0].m_lineStyleRef)->m_width, 7.0f);
    EXPECT_EQ(imported->m_regions[1].m_ownFillStyle->m_bitmapRef, 9);
    EXPECT_EQ(CheckReferences(*target), "");
    EXPECT_EQ(Resolved(*target, ElementKind::Graphic, id), Resolved(small, ElementKind::Graphic, graphic->m_id));

    const Bytes shapeFile = ComponentBytes(small, ElementKind::Shape, shapeId);
    const size_t items = target->m_libraryItems.size();
    ASSERT_EQ(Load(*target, shapeFile, &kind, &id), 1);
    EXPECT_EQ(kind, ElementKind::Shape);
    EXPECT_EQ(id, 72);
    EXPECT_EQ(target->m_libraryItems.size(), items);
    EXPECT_EQ(shapeFile[kHeader.size() + 8], 0) << "a shape's component carries no name";
}

// Every file cut short fails, reports, and leaves the movie exactly as it was: the same stored bytes, the
// same pending instance, the old-format flag clear.
TEST_F(ComponentFileTest, ATruncatedFileLeavesTheTargetAsItWas) {
    const Bytes bytes = ClipComponent();
    ASSERT_GT(bytes.size(), 1000u);
    target->m_pendingInstance = std::make_unique<CInstance>();
    target->m_pendingInstance->SetInstanceName("waiting");
    const Bytes before = movie_fixture::StoreMovie(*target);
    // Every length through the header and the first records, then a spread over the rest.
    for (size_t n = 0; n < bytes.size(); n += n < 600 ? 1 : 97) {
        messages.Clear();
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        ASSERT_EQ(Load(*target, cut), 0) << n;
        ASSERT_EQ(movie_fixture::StoreMovie(*target), before) << "cut at " << n;
        ASSERT_EQ(target->m_pendingInstance->InstanceName(), "waiting") << n;
        ASSERT_EQ(messages.Texts().size(), 1u) << n;
        ASSERT_FALSE(GetOldFormatFlag()) << n;
    }
    EXPECT_EQ(Load(*target, bytes), 1);
}

TEST_F(ComponentFileTest, ACorruptFileLeavesTheTargetAsItWas) {
    const Bytes good = ClipComponent();
    const Bytes before = movie_fixture::StoreMovie(*target);
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"unknown magic", 0, {'Z'}},
        {"a later version", 5, {9}},
        {"an older magic with a refused version", 0, {'J', 'W', 'C', 4, 1, 34}},
    };
    auto check = [&](const Bytes& bad, const char* what) {
        messages.Clear();
        EXPECT_EQ(Load(*target, bad), 0) << what;
        EXPECT_EQ(messages.Texts().size(), 1u) << what;
        EXPECT_EQ(movie_fixture::StoreMovie(*target), before) << what;
        EXPECT_FALSE(GetOldFormatFlag()) << what;
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.offset));
        check(bad, c.what);
    }
    // A count beyond what the file still holds, in the last group after a complete first item.
    Bytes bad = kHeader;
    Bytes body = EmptyBody(true);
    std::fill(body.end() - 4, body.end(), 0xFF);
    body.back() = 0x7F;
    bad.insert(bad.end(), body.begin(), body.end());
    check(bad, "a huge movie clip count");
    // A file that does not hold the item it names (graphic 5: only text 5 is in it).
    Bytes without = kHeader;
    Bytes named = EmptyBody(true);
    named[0] = uint8_t(ElementKind::Graphic);
    without.insert(without.end(), named.begin(), named.end());
    check(without, "no item it names");
    EXPECT_NE(messages.Texts().at(0).find("does not hold the item it names (kind 8, id 5)"), std::string::npos);
    // Damage anywhere: whatever fails to load has left nothing behind.
    for (size_t at = kHeader.size(); at < good.size(); at += 13) {
        Bytes bad = good;
        bad[at] ^= 0xA5;
        auto scratch = BuildTarget();
        const Bytes clean = movie_fixture::StoreMovie(*scratch);
        if (Load(*scratch, bad) == 0) {
            ASSERT_EQ(movie_fixture::StoreMovie(*scratch), clean) << "damage at " << at;
        }
    }
}

// A damaged file may give two items one id: each joins the movie with its references followed and its
// library item, and references to the id name the last of them.
TEST_F(ComponentFileTest, ItemsSharingAnIdAreEachRemapped) {
    CFillStyle fill;
    fill.m_id = 5;
    fill.m_type = FillType::Solid;
    fill.m_colour = 0x64123456;
    CShapeElement shape;
    shape.m_id = 1;
    shape.m_fillStyleId = 5;
    CTimeline graphic;
    graphic.m_id = 3;
    graphic.m_kind = TimelineKind::Graphic;
    graphic.InsertLayerAt(0, std::make_unique<CLayer>());
    graphic.m_layers[0]->InitFrames(true);
    graphic.m_layers[0]->GetFrame(1)->m_instances.push_back(MakeInstance(ElementKind::Shape, 1));

    Bytes file = kHeader;
    Append(file, ElementKind::Graphic);
    Append(file, 3);
    file.push_back(0);
    file.push_back(0);
    auto group = [&](auto& item, int32_t count) {
        Append(file, count);
        for (int32_t k = 0; k < count; ++k) {
            const Bytes record = StoreBytes(item, kModelSchema);
            file.insert(file.end(), record.begin(), record.end());
        }
    };
    Append(file, 0);   // line styles
    group(fill, 1);    // fill styles
    group(shape, 2);   // shapes
    for (int k = 0; k < 3; ++k)
        Append(file, 0); // images, sounds, texts
    group(graphic, 2); // graphics
    for (int k = 0; k < 3; ++k)
        Append(file, 0);

    int32_t id = 0;
    ASSERT_EQ(Load(*target, file, nullptr, &id), 1);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(CheckReferences(*target), "");
    for (int32_t shapeId : {71, 72})
        EXPECT_EQ(target->m_fillStyles.GetFillStyle(target->FindShape(shapeId)->m_fillStyleId)->m_colour, 0x64123456u);
    EXPECT_EQ(target->m_libraryItems.size(), 2u);
    EXPECT_EQ(target->FindTimeline(41)->m_layers[0]->GetFrame(1)->FirstInstance()->FirstElementId(), 72);
}

// The older formats have no placement block; what their records lack the records know from the flag.
TEST_F(ComponentFileTest, OlderFormatsAreReadWithoutAPendingInstance) {
    struct Case {
        Bytes header;
    } cases[] = {{Header("JWC", 3, 2, 1, 3)}, {Header("lkc", 1, 0, 77)}};
    for (const Case& c : cases) {
        Bytes file = c.header;
        Bytes body = EmptyBody(false);
        // One line style: int32 id 9, float32 width 3, colour word.
        const size_t lineCount = 4 + 4 + 1;
        body[lineCount] = 1;
        Bytes style;
        Append(style, 9);
        Append(style, 0x40400000);
        Append(style, 0x640000FF);
        body.insert(body.begin() + lineCount + 4, style.begin(), style.end());
        file.insert(file.end(), body.begin(), body.end());

        target->m_pendingInstance = std::make_unique<CInstance>();
        CModelFile reader(target.get());
        ASSERT_EQ(reader.LoadBytes(file, nullptr, nullptr), 1) << ::testing::PrintToString(messages.Texts());
        EXPECT_NE(target->m_pendingInstance, nullptr) << "an older file touched the pending instance";
        EXPECT_FALSE(GetOldFormatFlag());
        const int32_t lineId = reader.m_lineStyles.at(9);
        EXPECT_EQ(target->m_lineStyles.GetLineStyle(lineId)->m_width, 3.0f);
    }
    // This system's format with an empty placement block clears a waiting pending instance.
    Bytes file = kHeader;
    const Bytes body = EmptyBody(true);
    file.insert(file.end(), body.begin(), body.end());
    ASSERT_EQ(Load(*target, file), 1);
    EXPECT_EQ(target->m_pendingInstance, nullptr);
}

TEST_F(ComponentFileTest, FilesAreWrittenWholeAndReadBack) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "component_file_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "spinner.qnc").string();
    ASSERT_EQ(source->ExportItemToFile(path, ElementKind::MovieClip, ids.fixture.clip), 1);
    int32_t kind = 0, id = 0;
    ASSERT_EQ(target->ImportFile(path, &kind, &id), 1);
    EXPECT_EQ(Resolved(*target, kind, id), Resolved(*source, ElementKind::MovieClip, ids.fixture.clip));
    // The text the clip shows keeps its runs' opacity.
    ASSERT_FALSE(target->m_texts.empty());
    for (const auto& run : target->m_texts.back()->m_runs)
        EXPECT_EQ(run->m_opacity, 60);

    // A missing file and a folder that cannot hold one are reported and give 0; nothing changes.
    const Bytes before = movie_fixture::StoreMovie(*target);
    messages.Clear();
    EXPECT_EQ(target->ImportFile((dir / "missing.qnc").string(), &kind, &id), 0);
    EXPECT_EQ(source->ExportItemToFile((dir / "spinner.qnc" / "x.qnc").string(), 4, ids.fixture.clip), 0);
    EXPECT_EQ(source->SaveInstanceAsComponent((dir / "none.qnc").string(), nullptr, 1), 0);
    EXPECT_EQ(messages.Texts().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.qnc"));
    EXPECT_EQ(movie_fixture::StoreMovie(*target), before);

    // An item the movie does not hold is not exported: no empty component stands for it.
    messages.Clear();
    EXPECT_EQ(source->ExportItemToFile((dir / "nothing.qnc").string(), ElementKind::MovieClip, 999), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing.qnc"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"There is no item of kind 4 with id 999 to export."});
    std::filesystem::remove_all(dir);
}

} // namespace
