/*
 * Builds photo albums and checks the movie model that comes out: which frames carry labels, clips
 * and scripts, how photos are named, sized and copied, and which templates are refused. Most tests
 * fill an AlbumRequest, pass it to BuildAlbum and then read the first scene through the small
 * helpers below, with frames counted from 1. Tests that need an altered template write a TestStyle
 * and give its folder to the request. Naming, fitting, grid and text functions are called directly
 * on tables of inputs and results. The last test carries each shipped style on through script
 * compiling to a written SWF.
 */
#include "album_fixture.h"
#include "templates/common/tests/script_check.h"

#include "templates/album/album_strings.h"

#include "editor/document/builder/movie_builder.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

using namespace album_fixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Finds a layer by its place in the style's role list: the layer id is the role's index plus one,
// so the first role is layer 1. The order of AlbumLayerRoles therefore has to match the ids the
// builder assigns. An unknown role gives null, and the callers here use the result unchecked.
CLayer* LayerOfRole(CMovieModel& movie, int templateId, const std::string& role) {
    const auto& roles = AlbumLayerRoles(templateId);
    for (size_t n = 0; n < roles.size(); ++n)
        if (roles[n] == role)
            return movie.m_scenes.front()->FindLayer(int32_t(n + 1));
    return nullptr;
}

// Walks frames 1 to GetFrameCount inclusive and keeps the numbers of the filled keyframes. Blank
// keyframes and frames that merely extend a keyframe are left out, so the result shows where
// content changes.
std::vector<int> KeyframesWithInstances(const CLayer& layer) {
    std::vector<int> frames;
    for (int f = 1; f <= layer.GetFrameCount(); ++f)
        if (layer.GetFrame(f)->IsFilledKeyframe())
            frames.push_back(f);
    return frames;
}

// Reads the script from the front entry of m_layers, which is the top layer and the one the tests
// expect to hold the album's actions.
std::string Script(CMovieModel& movie, int frame) {
    return movie.m_scenes.front()->m_layers.front()->GetFrame(frame)->m_script;
}

// A style folder written by the test around a shipped style's symbol files: its Template.xml is the
// shipped one with the given replacements, and its own AlbumStyleConfig.xml names it for the template id.
class TestStyle {
public:
    using Replacements = std::vector<std::pair<std::string, std::string>>;
    // Copies the base folder's entries one by one with copy_file, which fails on a subdirectory,
    // so a base style has to be a flat folder. The template id only decides the element name in
    // the config and should be the one the request uses.
    explicit TestStyle(const Replacements& replacements = {}, const char* base = "Classic", int templateId = 1) {
        const fs::path style = m_root.Path() / "Test";
        fs::create_directories(style);
        for (const auto& entry : fs::directory_iterator(ProgramAlbumFolder() / base))
            fs::copy_file(entry.path(), style / entry.path().filename());
        std::string text = quarnel::ReadWholeFile(style / "Template.xml");
        // Replacements run in order, each on the text left by those before it, and each changes
        // only the first match. A text that is not found fails the test but lets the rest go on;
        // without that check a reworded shipped template would leave a test running on an
        // unchanged style.
        for (const auto& [from, to] : replacements) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the whole file is on disk before a builder reads it.
        std::ofstream(style / "Template.xml", std::ios::trunc) << text;
        // For template id 5 this writes an nStyle5 element holding "Test", which leads the builder
        // to the subfolder filled above.
        std::ofstream(m_root.Path() / "AlbumStyleConfig.xml")
            << "<Template><nStyle" << templateId << ">Test</nStyle" << templateId << "></Template>";
    }
    // The folder for AlbumRequest::folder: the one holding AlbumStyleConfig.xml, not the Test
    // folder below it.
    std::string Folder() const { return m_root.Path().string(); }
    fs::path Root() const { return m_root.Path(); }

private:
    TempFolderForTest m_root;
};

// Action texts that show what was filled in and where: PicMC "P%d;", PageMC "G%d;" and no index text (the
// action count leaves it out).
TestStyle::Replacements MarkedActions(const char* actionCount, const char* shorter) {
    // The search texts stop before the closing tags, which stay in place and keep the XML well
    // formed. Each marker keeps exactly one %d, because an action text whose placeholders don't
    // match its values in number is refused.
    return {{"<PicMC><![CDATA[\nShowExternal(%d);\nstop();\n]]>", "<PicMC>P%d;"},
            {"<PageMC><![CDATA[\ncurrentPage = %d;\n]]>", "<PageMC>G%d;"},
            {actionCount, shorter}};
}

TEST(AlbumLayout, FramesOfThirteenPhotosSixPerPage) {
    TempFolderForTest photos;
    const auto paths = WritePhotos(photos.Path(), 13, 40, 30);
    // Thirteen photos at six per page make pages of 6, 6 and 1. In template 1 photo n is on frame
    // n + 2, so pages start at 3, 9 and 15 and the last frame is 15; the first page's clip is
    // already there on frame 2. Template 5 puts a thumbnail frame before each page's photos: 2,
    // then photos on 3 to 8, 9, then 10 to 15, 16, and the last photo on 17.
    struct Case {
        int templateId;
        std::vector<int> labels, clips;
        int last;
    } cases[] = {{1, {3, 9, 15}, {2, 9, 15}, 15}, {5, {2, 9, 16}, {2, 9, 16}, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        AlbumRequest request;
        request.templateId = c.templateId;
        request.photos = paths;
        AlbumResult built = BuildAlbum(request);
        ASSERT_TRUE(built.movie) << ::testing::PrintToString(built.messages);
        CMovieModel& movie = *built.movie;
        CLayer* labels = LayerOfRole(movie, c.templateId, "LabelLayer");
        std::vector<int> labelled;
        std::vector<std::string> names;
        for (int f = 1; f <= labels->GetFrameCount(); ++f)
            if (!labels->GetFrame(f)->m_label.empty()) {
                labelled.push_back(f);
                names.push_back(labels->GetFrame(f)->m_label);
            }
        EXPECT_EQ(labelled, c.labels);
        EXPECT_THAT(names, ElementsAre("page1", "page2", "page3"));
        EXPECT_EQ(KeyframesWithInstances(*LayerOfRole(movie, c.templateId, "PageMCLayer")), c.clips);
        EXPECT_EQ(movie.m_scenes.front()->m_layers.front()->GetFrameCount(), c.last);
        EXPECT_EQ(movie.m_movieClips.size() >= 3, true);
    }
}

TEST(AlbumLayout, LayersAreNamedFromTheTopDown) {
    TempFolderForTest photos;
    AlbumRequest request;
    request.photos = WritePhotos(photos.Path(), 2, 40, 30);
    AlbumResult built = BuildAlbum(request);
    ASSERT_TRUE(built.movie);
    std::vector<std::string> names;
    for (const auto& layer : built.movie->m_scenes.front()->m_layers)
        names.push_back(layer->m_name);
    // The front of m_layers carries the highest number. Position in this list and layer id are
    // different things, which is why LayerOfRole goes through FindLayer instead of indexing.
    EXPECT_THAT(names, ElementsAre("Layer 9", "Layer 8", "Layer 7", "Layer 6", "Layer 5", "Layer 4", "Layer 3",
                                   "Layer 2", "Layer 1"));
    EXPECT_EQ(built.movie->m_scenes.front()->m_name, "Scene 1");
}

// Items count from 1 while the resulting column and row count from 0. With three columns item 4
// opens the second row at {0, 1}.
TEST(AlbumLayout, GridCellsOfSixItemsInThreeColumns) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= 6; ++i)
        cells.push_back(GridCell(i, 3));
    EXPECT_THAT(cells, ElementsAreArray(std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(GridCell(4, 0), (std::pair<int, int>{0, 3})); // no columns: one column, no division by zero
}

TEST(AlbumPhotos, UniqueNames) {
    using Names = std::vector<std::string>;
    // The number goes before the last dot, so the second "a.b.jpg" becomes "a.b_1.jpg". Names
    // differing only in case count as different. A repeated name without an extension makes the
    // whole call return nullopt, while such names are fine as long as they don't repeat.
    const struct {
        Names in;
        std::optional<Names> out;
    } cases[] = {
        {{"pic.jpg", "pic.jpg", "pic.jpg"}, Names{"pic.jpg", "pic_1.jpg", "pic_2.jpg"}},
        {{"pic.jpg", "PIC.JPG"}, Names{"pic.jpg", "PIC.JPG"}},
        {{"a.b.jpg", "a.b.jpg"}, Names{"a.b.jpg", "a.b_1.jpg"}},
        {{"pic", "pic"}, std::nullopt},
        {{"pic", "other"}, Names{"pic", "other"}},
        // A new name never takes one that another photo already has.
        {{"pic_1.jpg", "pic.jpg", "pic.jpg"}, Names{"pic_1.jpg", "pic.jpg", "pic_2.jpg"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeUniqueNames(c.in), c.out) << ::testing::PrintToString(c.in);
}

TEST(AlbumPhotos, FittingIntoABox) {
    // Photos shrink in proportion to the tighter side and are never enlarged. For 1000 x 500 in
    // 800 x 600 the width decides: factor 0.8, giving 800 x 400. For 500 x 1000 the height
    // decides: factor 0.6, giving 300 x 600. A 400 x 300 photo keeps its size.
    const struct {
        int w, h, boxW, boxH, fw, fh;
    } cases[] = {{1600, 1200, 800, 600, 800, 600}, {400, 300, 800, 600, 400, 300}, {1000, 500, 800, 600, 800, 400},
                 {500, 1000, 800, 600, 300, 600}, {800, 100, 800, 600, 800, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(FitIntoBox(c.w, c.h, c.boxW, c.boxH), (std::pair<int, int>{c.fw, c.fh})) << c.w << "x" << c.h;
}

TEST(AlbumPhotos, LargeShapeOfABigPhotoFillsTheView) {
    TempFolderForTest photos;
    // The view becomes 800 x 600, so the 1600 x 1200 photo has to be halved to fill it exactly.
    TestStyle style({{"<ViewHeight>300</ViewHeight>", "<ViewHeight>600</ViewHeight>"},
                     {"<ViewWidth>400</ViewWidth>", "<ViewWidth>800</ViewWidth>"}});
    AlbumRequest request;
    request.folder = style.Folder();
    request.photos = WritePhotos(photos.Path(), 1, 1600, 1200);
    AlbumResult built = BuildAlbum(request);
    ASSERT_TRUE(built.movie);
    // Frame 3 is where the first photo of a Classic album appears; frame 2 comes before any photo.
    const CInstance* shown = LayerOfRole(*built.movie, 1, "ViewLayer")->GetFrame(3)->FirstInstance();
    ASSERT_TRUE(shown && shown->FirstKind() == ElementKind::Shape);
    const CShapeElement* shape = built.movie->FindShape(shown->FirstElementId());
    EXPECT_EQ(shape->m_right - shape->m_left, 800);
    EXPECT_EQ(shape->m_bottom - shape->m_top, 600);
}

TEST(AlbumPhotos, ExternalCopiesAreJpegsWithUniqueNames) {
    TempFolderForTest root;
    // Folders a and b both get a photo01.jpg, so the copies would collide in the one publish
    // folder unless the second is renamed. The test doesn't create the publish folder; the build
    // has to.
    const fs::path a = root.Path() / "a", b = root.Path() / "b", publish = root.Path() / "out";
    WritePhotos(a, 1);
    WritePhotos(b, 1);
    quarnel::SavePng(quarnel::Image(20, 10, 0xFF00FF00), a / "x.png");
    AlbumRequest request;
    request.embedded = 0;
    request.photos = {(a / "photo01.jpg").string(), (b / "photo01.jpg").string(), (a / "x.png").string()};
    request.publishFolder = publish.string();
    AlbumResult built = BuildAlbum(request);
    ASSERT_TRUE(built.movie) << ::testing::PrintToString(built.messages);
    EXPECT_THAT(built.photoPaths, ElementsAre("photo01.jpg", "photo01_1.jpg", "x.png"));
    for (const char* name : {"photo01.jpg", "photo01_1.jpg", "x.png"}) {
        const std::string bytes = quarnel::ReadWholeFile(publish / name);
        ASSERT_GE(bytes.size(), 2u) << name;
        // FF D8 opens every JPEG stream. The check covers x.png too: its copy keeps the name but
        // holds JPEG data.
        EXPECT_EQ(uint8_t(bytes[0]), 0xFF) << name;
        EXPECT_EQ(uint8_t(bytes[1]), 0xD8) << name;
    }
}

TEST(AlbumPhotos, APhotoInThePublishFolderIsNotRewritten) {
    TempFolderForTest root;
    quarnel::SavePng(quarnel::Image(20, 10, 0xFF00FF00), root.Path() / "x.png");
    // Here the photo's source and its destination are the same file. Copying would replace the
    // user's PNG with re-encoded JPEG bytes, so the whole content is compared before and after.
    const std::string before = quarnel::ReadWholeFile(root.Path() / "x.png");
    AlbumRequest request;
    request.embedded = 0;
    request.photos = {(root.Path() / "x.png").string()};
    request.publishFolder = root.Path().string();
    ASSERT_TRUE(BuildAlbum(request).movie);
    EXPECT_EQ(quarnel::ReadWholeFile(root.Path() / "x.png"), before);
}

TEST(AlbumScripts, InformationSplitsIntoFiveLines) {
    // The last piece always lands in the fifth slot and the others fill from the first, with
    // blanks between: "a\nb\nc" gives a, b, two blanks, c. At most four pieces are split off, so
    // with six lines the fifth slot keeps "5\n6" unsplit.
    const struct {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {{"1\n2\n3\n4\n5", {"1", "2", "3", "4", "5"}},
                 {"a\nb\nc", {"a", "b", "", "", "c"}},
                 {"only", {"", "", "", "", "only"}},
                 {"1\n2\n3\n4\n5\n6", {"1", "2", "3", "4", "5\n6"}},
                 {"", {"", "", "", "", ""}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitInformation(c.text), c.parts) << c.text;
}

TEST(AlbumScripts, ActionTextsAreFilledOnlyWhereTheyExpectValues) {
    // Only %d and %s take values, and their number and kinds must match the values exactly,
    // otherwise the result is nullopt. There is no %% escape: in "%%d" the first percent sign is
    // plain text and the rest takes the 4, giving "%4". "%f" fails because it is no placeholder,
    // which leaves its value unused.
    const struct {
        std::string text;
        std::vector<ActionValue> values;
        std::optional<std::string> out;
    } cases[] = {
        {"a=%s;b=%d;", {std::string("true"), 13}, std::string("a=true;b=13;")},
        {"x = y % 2; z %= 3; w = 100%; f(%d);", {7}, std::string("x = y % 2; z %= 3; w = 100%; f(7);")},
        {"%%d", {4}, std::string("%4")},
        {"%d %d", {1}, std::nullopt},            // too few values
        {"%d", {1, 2}, std::nullopt},            // too many
        {"%s", {1}, std::nullopt},               // kinds differ
        {"%x %n %d", {5}, std::string("%x %n 5")}, // not placeholders: no printf directive reaches the text
        {"%f", {1}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatActionText(c.text, c.values), c.out) << c.text;
}

TEST(AlbumScripts, FrameOneCarriesTheSettings) {
    TempFolderForTest photos;
    const auto paths = WritePhotos(photos.Path(), 13, 40, 30);
    // The head must open the script exactly as written. Its totalPages is 13 / 6 rounded up, and
    // editorMode follows the request's editor flag. Template 20 is the style whose script has no
    // interval and loop settings.
    struct Case {
        int templateId;
        uint8_t editor;
        bool intervalLine;
        const char* head;
    } cases[] = {
        {1, 1, true, "var editorMode = true;\nvar totalPhotos = 13;\nvar perPage = 6;\nvar totalPages = 3;\n"},
        {5, 0, true, "var editorMode = false;\nvar totalPhotos = 13;\nvar perPage = 6;\nvar totalPages = 3;\n"},
        {20, 1, false, "var editorMode = true;\nvar totalPhotos = 13;\nvar perPage = 6;\nvar totalPages = 3;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        AlbumRequest request;
        request.templateId = c.templateId;
        request.photos = paths;
        request.interval = 5;
        request.loop = 0;
        request.editorFlag = c.editor;
        AlbumResult built = BuildAlbum(request);
        ASSERT_TRUE(built.movie);
        const std::string script = Script(*built.movie, 1);
        // A search with rfind from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(script.rfind(c.head, 0), 0u) << script.substr(0, 120);
        // The request's interval is in seconds and the script's interTime in milliseconds, so 5
        // becomes 5000. Comparing with the flag also proves the line absent where a style
        // shouldn't have it.
        EXPECT_EQ(script.find("\nvar interTime = 5000;\nvar loop = false;") != std::string::npos, c.intervalLine);
        EXPECT_NE(script.find("\nfscommand(\"allowscale\", false);"), std::string::npos);
    }
}

TEST(AlbumScripts, ExternalPhotoListAndFrameActions) {
    TempFolderForTest root;
    const fs::path publish = root.Path() / "out";
    // Seven photos at six per page put a single photo on the second page, the case where it is
    // both first and last of its page.
    std::vector<std::string> paths = WritePhotos(root.Path() / "in", 7, 40, 30);
    quarnel::WriteImageFile(root.Path() / "in" / "say \"hi\".jpg",
                            quarnel::EncodeJpeg(quarnel::Image(640, 480, 0xFF808080)));
    quarnel::WriteImageFile(root.Path() / "in" / "b.jpg", quarnel::EncodeJpeg(quarnel::Image(800, 600, 0xFF808080)));
    const std::string kMove = "\nmove.gotoAndPlay(1);\n"; // the photo marker's, on frames 3 to P + 2
    // P counts photos from 0, G counts pages from 1. Unpaged, G stands on the first and last photo
    // frame of a page, so frame 4 has none, and photo 7, being both, shows G2 twice. Paged, G
    // stands on the thumbnail frames 2 and 9 instead, and the second of these moves photo 7 from
    // frame 9 to frame 10.
    struct Case {
        bool paged;
        std::vector<std::pair<int, std::string>> frames;
    } cases[] = {
        {false, {{2, "G1;\nstop();\n"}, {3, "P0;G1;" + kMove}, {4, "P1;" + kMove}, {8, "P5;G1;" + kMove},
                 {9, "P6;G2;G2;" + kMove}}},
        {true, {{2, "G1;\nstop();\n"}, {3, "P0;"}, {8, "P5;"}, {9, "G2;"}, {10, "P6;"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paged);
        TestStyle style(c.paged ? MarkedActions("<ActionNum>9</ActionNum>", "<ActionNum>8</ActionNum>")
                                : MarkedActions("<ActionNum>10</ActionNum>", "<ActionNum>9</ActionNum>"),
                        c.paged ? "Gallery" : "Classic", c.paged ? 5 : 1);
        AlbumRequest request;
        request.templateId = c.paged ? 5 : 1;
        request.folder = style.Folder();
        request.embedded = 0;
        request.photos = paths;
        request.publishFolder = publish.string();
        AlbumResult built = BuildAlbum(request);
        ASSERT_TRUE(built.movie) << ::testing::PrintToString(built.messages);
        for (const auto& [frame, script] : c.frames)
            EXPECT_EQ(Script(*built.movie, frame), script) << "frame " << frame;
    }
    // The photo list: names escaped in their string literals, with the sizes of the photos.
    TestStyle style;
    AlbumRequest request;
    request.folder = style.Folder();
    request.embedded = 0;
    request.photos = {(root.Path() / "in" / "say \"hi\".jpg").string(), (root.Path() / "in" / "b.jpg").string()};
    request.publishFolder = publish.string();
    AlbumResult built = BuildAlbum(request);
    ASSERT_TRUE(built.movie);
    const std::string script = Script(*built.movie, 1);
    const std::string list = "\n\nfunction LoadPhotos()\n{\n"
                             "\tpicName[0] = \"say \\\"hi\\\".jpg\";\n\tphotoWidth[0] = 640;\n\tphotoHeight[0] = 480;\n"
                             "\tpicName[1] = \"b.jpg\";\n\tphotoWidth[1] = 800;\n\tphotoHeight[1] = 600;\n"
                             "}\nLoadPhotos();\nMCFactory();";
    // Stops the test when the script is shorter than the list; the unsigned subtraction in the
    // next check would otherwise wrap round and make substr throw.
    ASSERT_GE(script.size(), list.size());
    EXPECT_EQ(script.substr(script.size() - list.size()), list);
}

TEST(AlbumStyles, TheStyleFolderComesFromItsOwnElement) {
    TempFolderForTest root;
    // Id 7 is written here as nStyle07, which is not accepted. The later rewrite uses nStyle7 and
    // succeeds on the same builder, so SelectStyle reads the file anew on each call. Its root
    // element is in lower case where TestStyle writes "Template", and both are accepted.
    std::ofstream(root.Path() / "AlbumStyleConfig.xml") << "<TEMPLATE><nStyle07>Seven</nStyle07></TEMPLATE>";
    std::ofstream(root.Path() / "configFiles.xml") << "<albummaker><RelativePath>/styles</RelativePath></albummaker>";
    CurrentMovieScope scope;
    quarnel::RecordingMessageSink sink;
    CAlbumBuilder builder;
    EXPECT_FALSE(builder.SelectStyle(root.Path().string(), 7));
    EXPECT_FALSE(builder.SelectStyle("", 7));
    std::ofstream(root.Path() / "AlbumStyleConfig.xml", std::ios::trunc) << "<template><nStyle7>Seven</nStyle7></template>";
    EXPECT_TRUE(builder.SelectStyle(root.Path().string(), 7));
    EXPECT_EQ(builder.GetStyleFolder(), root.Path().string() + "/Seven");
    // One message for each of the two refused calls, in call order, and none for the successful
    // one. The lookups after this line are checked only by their return values.
    EXPECT_THAT(sink.Texts(), ElementsAre(AlbumStrings::kStyleNameFailed, AlbumStrings::kWorkPathEmpty));
    EXPECT_EQ(CAlbumBuilder::ReadRelativePath(root.Path().string()), "/styles");
    EXPECT_EQ(CAlbumBuilder::ReadRelativePath((root.Path() / "none").string()), "");
    EXPECT_EQ(builder.GetPhotoCapacity(ProgramAlbumFolder().string(), 1), 120);
}

TEST(AlbumStyles, EmptyPlacementValuesReadAsNeutral) {
    // Each replacement touches only the first match, so the first symbol gets the empty values, in
    // both the open-and-close and the self-closing form. A missing scale has to read as 1, since 0
    // would shrink the symbol to nothing.
    TestStyle style({{"<position>-200|190</position>", "<position></position>"},
                     {"<scale>1|1</scale>", "<scale/>"},
                     {"<skew>0|0</skew>", "<skew></skew>"}});
    CurrentMovieScope scope;
    CAlbumBuilder builder;
    ASSERT_TRUE(builder.SelectStyle(style.Folder(), 1));
    ASSERT_TRUE(builder.ReadTemplate());
    const SymbolRec& first = builder.GetSymbols().front();
    EXPECT_EQ(std::tie(first.x, first.y, first.scaleX, first.scaleY, first.skewX, first.skewY),
              std::make_tuple(0.0, 0.0, 1.0, 1.0, 0.0, 0.0));
    // The second symbol still has its own position, so the defaults didn't spread to its
    // neighbours.
    EXPECT_EQ(builder.GetSymbols()[1].x, 40.0);
    EXPECT_EQ(builder.GetActionTexts().size(), 10u);
}

// A damaged template fails with one message before any photo is copied.
TEST(AlbumStyles, DamagedTemplatesAreRefused) {
    // Each entry is one damage, given as a list of replacements. They cover elements missing or
    // empty, an unknown action name, counts one higher than the template holds, zero sizes, and a
    // text with one placeholder too many. The last entry needs two replacements so that the
    // renamed root element still closes properly.
    const std::vector<std::pair<std::string, std::string>> damages[] = {
        {{"<MovieWidth>640</MovieWidth>", ""}},
        {{"<alpha>100</alpha>", ""}},
        {{"<Action3>Left</Action3>", "<Action3></Action3>"}},
        {{"<Action3>Left</Action3>", "<Action3>Nothing</Action3>"}},
        {{"<SymNum>10</SymNum>", "<SymNum>11</SymNum>"}},
        {{"<ActionNum>10</ActionNum>", "<ActionNum>11</ActionNum>"}},
        {{"<LayerNum>9</LayerNum>", "<LayerNum>10</LayerNum>"}},
        {{"<BtnNumPerPage>6</BtnNumPerPage>", "<BtnNumPerPage>0</BtnNumPerPage>"}},
        {{"<ViewWidth>400</ViewWidth>", "<ViewWidth>0</ViewWidth>"}},
        {{"12|16777215|14", "1|16777215|14"}},
        {{"<Style2>1|13421772|100</Style2>", "<Style2></Style2>"}},
        {{"<PicMC><![CDATA[\nShowExternal(%d);", "<PicMC><![CDATA[\nShowExternal(%d, %d);"}},
        {{"<Template>", "<Album>"}, {"</Template>", "</Album>"}},
    };
    TempFolderForTest photos;
    const auto paths = WritePhotos(photos.Path(), 3, 40, 30);
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.front().first + " -> " + damage.front().second);
        // A fresh style for each round keeps the damages from adding up, and the publish folder
        // below its own root can't be left over from an earlier round.
        TestStyle style(damage);
        AlbumRequest request;
        request.folder = style.Folder();
        request.embedded = 0;
        request.photos = paths;
        request.publishFolder = (style.Root() / "out").string();
        AlbumResult built = BuildAlbum(request);
        EXPECT_FALSE(built.movie);
        EXPECT_THAT(built.messages, ElementsAre(AlbumStrings::kCreateFailed));
        // A second placeholder shows up only when the text is filled with its single value, not
        // from the template's structure. For this damage the test therefore demands the failure
        // and its message but says nothing about the publish folder.
        const bool formatFault = damage.front().second.find("%d, %d") != std::string::npos;
        if (!formatFault) {
            EXPECT_FALSE(fs::exists(style.Root() / "out"));
        }
    }
}

TEST(AlbumStyles, EveryShippedStyleBuildsAndCompilesWithBothKindsOfPhotos) {
    TempFolderForTest root;
    const auto paths = WritePhotos(root.Path() / "in", 13, 64, 48);
    std::vector<std::string> texts;
    for (int k = 0; k < 13; ++k)
        texts.push_back("Photo " + std::to_string(k + 1) + "\nline 2");
    for (const ShippedStyle& shipped : kShippedStyles)
        for (int embedded : {1, 0}) {
            SCOPED_TRACE(std::string(shipped.folder) + (embedded ? " embedded" : " external"));
            AlbumRequest request;
            request.templateId = shipped.id;
            request.photos = paths;
            request.embedded = embedded;
            request.informationTexts = texts;
            request.publishFolder = (root.Path() / shipped.folder).string();
            AlbumResult built = BuildAlbum(request);
            ASSERT_TRUE(built.movie);
            EXPECT_THAT(built.messages, ElementsAre());
            // An empty list means that no script of the album failed to compile.
            EXPECT_THAT(CompileScripts(*built.movie, root.Path()), ElementsAre());
            // The builder gets a plain pointer while the result keeps ownership, so the movie has
            // to outlive it. BuildMovie must succeed before WriteSwf, whose success value is 1.
            // Each round writes over the same album.swf.
            CMovieBuilder swf(built.movie.get());
            ASSERT_TRUE(swf.BuildMovie());
            EXPECT_EQ(swf.WriteSwf((root.Path() / "album.swf").string()), 1);
        }
}

} // namespace
