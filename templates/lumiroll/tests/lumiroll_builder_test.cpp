/*
 * Builds slide-show movies from settings and a template folder, without any window, and checks the
 * resulting model, script, messages and photo files. The tests fill a LumirollSettings, pass it to
 * BuildShow, and read the movie and its reports from the Built that comes back. Script tests write
 * their own template texts, while layout tests use the shipped folder. Two modes run through the
 * tests: published photos are written to a folder and listed in the script, embedded ones become
 * images and frames of the movie. The lookup helpers go from the movie's first scene to a layer by
 * name and on to its frame 1.
 */
#include "lumiroll_fixture.h"
#include "templates/common/tests/script_check.h"

#include "editor/document/builder/movie_builder.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace lumiroll_fixture;
using lumiroll::LumirollSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The movie must have at least one scene. The pointers given out by this and the next two helpers
// belong to the movie and are valid only as long as it is.
CTimeline* Scene(CMovieModel& movie) {
    return movie.m_scenes.front().get();
}

// Gives the first layer of that name, or null when there is none.
CLayer* LayerNamed(CMovieModel& movie, const std::string& name) {
    for (const auto& layer : Scene(movie)->m_layers)
        if (layer->m_name == name)
            return layer.get();
    return nullptr;
}

// Null stands for a missing layer, a missing frame 1 or a number of instances other than one, so a
// non-null result also proves that the layer holds a single instance there.
CInstance* OnlyInstance(CMovieModel& movie, const std::string& layer) {
    CLayer* found = LayerNamed(movie, layer);
    if (!found || !found->GetFrame(1) || found->GetFrame(1)->m_instances.size() != 1)
        return nullptr;
    return found->GetFrame(1)->m_instances.front().get();
}

std::string FrameScript(CMovieModel& movie) {
    CLayer* layer = LayerNamed(movie, "Action Layer");
    return layer && layer->GetFrame(1) ? layer->GetFrame(1)->m_script : "<no action layer>";
}

// Changes the number format of the whole process and restores it at the end. The old name is kept
// as a string because later setlocale calls may overwrite the buffer they return, and the member
// initialiser reads it before the constructor body makes the switch.
struct ScopedNumericLocale {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    explicit ScopedNumericLocale(const char* name) { std::setlocale(LC_NUMERIC, name); }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
};

TEST(LumirollScript, TwoPublishedPhotosGiveTheWorkedScriptInAnyLocale) {
    TempFolderForTest root;
    const fs::path templates = MakeTemplateFolder(root.Path() / "template", Texts("", "", ""));
    LumirollSettings s;
    s.photos = {WritePhoto(root.Path() / "in" / "a.jpg", 640, 480, 0xFF0000),
                WritePhoto(root.Path() / "in" / "b.jpg", 300, 201, 0x00FF00)};
    s.interval = 3;
    s.scale = 0.5;
    s.fullScreen = 0;
    s.autoPlay = 1;
    s.publishFolder = (root.Path() / "out").string();
    // The interval of 3 seconds appears as 3000 milliseconds. The listed sizes are half the pixel
    // sizes whatever the scale, rounded down: 640 × 480 gives 320 and 240, 300 × 201 gives 150 and
    // 100. The scale itself appears only in the Scale variable.
    const std::string expected = "var totalPhotos=2;\nvar time=3000;\nvar Scale=0.500000;\n\nfunction LoadPhotosInfo()\n{\n"
                                 "\tphotoList.push(\"a.jpg\");\n\tphotoWidth.push(320);\n\tphotoHeight.push(240);\n"
                                 "\tphotoList.push(\"b.jpg\");\n\tphotoWidth.push(150);\n\tphotoHeight.push(100);\n"
                                 "\nvar isfull=false;\nAutoPlay();";
    // The German locale has a decimal comma. Formatting that followed it would write 0,500000,
    // which is not a number in the script.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ScopedNumericLocale scoped(locale);
        // The second pass publishes into a folder that already holds the copies from the first and
        // must still name them a.jpg and b.jpg: files left by an earlier build do not cause
        // renaming.
        Built built = BuildShow(s, templates);
        ASSERT_TRUE(built.movie);
        EXPECT_THAT(built.messages, ElementsAre());
        EXPECT_EQ(FrameScript(*built.movie), expected);
    }
}

TEST(LumirollScript, SettingsAndTemplateTextsGoInVerbatimAndInOrder) {
    TempFolderForTest root;
    const auto photos = WritePhotos(root.Path() / "in", 1, 64, 48);
    struct Case {
        const char* name;
        std::string xml;
        int embedded, fullScreen, autoPlay;
        std::string expected;
    };
    // The interval is left at its default, which gives the 2000, and the scale of 1.25 set below
    // is written with six decimals.
    const std::string head = "var totalPhotos=1;\nvar time=2000;\nvar Scale=1.250000;\n";
    // The first text opens the script in both modes. An embedded show then takes the third text
    // and leaves out the second; a published one takes the photo list and the second text and
    // leaves out the third. The list's function is opened by the builder but closed by the
    // template, hence the brace in "}A". The root element matches in either case; under another
    // root the texts count as empty, with no message.
    const Case cases[] = {
        // An Initialize text without a line break runs on into the next text.
        {"embedded", Texts("init;", "ACTION", "action2;"), 1, 1, 0,
         head + "init;action2;\nvar isfull=true;\ngetURL(\"FSCommand:fullscreen\", 1);"},
        {"root in capitals", Texts("I", "A", "B", "TEMPLATE"), 1, 0, 1, head + "IB\nvar isfull=false;\nAutoPlay();"},
        // Full screen counts only as exactly 1, auto play as anything but 0.
        {"other flag values", Texts("", "", ""), 1, 2, 5, head + "\nvar isfull=false;\nAutoPlay();"},
        {"missing elements", "<Template><Initialize>x</Initialize></Template>", 1, 0, 0, head + "x\nvar isfull=false;"},
        {"another root", "<Other><Initialize>x</Initialize></Other>", 1, 0, 0, head + "\nvar isfull=false;"},
        {"published", Texts("I", "}A", "B"), 0, 0, 0,
         head + "I\nfunction LoadPhotosInfo()\n{\n\tphotoList.push(\"photo1.jpg\");\n\tphotoWidth.push(32);\n"
                "\tphotoHeight.push(24);\n}A\nvar isfull=false;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumirollSettings s;
        s.photos = photos;
        s.scale = 1.25;
        s.embedded = c.embedded;
        s.fullScreen = c.fullScreen;
        s.autoPlay = c.autoPlay;
        s.publishFolder = (root.Path() / "out").string();
        // A folder per case keeps one template file from replacing another.
        Built built = BuildShow(s, MakeTemplateFolder(root.Path() / c.name, c.xml));
        ASSERT_TRUE(built.movie);
        EXPECT_THAT(built.messages, ElementsAre());
        EXPECT_EQ(FrameScript(*built.movie), c.expected);
    }
}

TEST(LumirollScript, AnUnreadableTemplateIsReportedAtEachLoadAndTheBuildGoesOn) {
    TempFolderForTest root;
    for (const char* xml : {"", "<Template><Initialize>"}) {
        SCOPED_TRACE(xml);
        LumirollSettings s;
        s.photos = WritePhotos(root.Path() / "in", 1, 64, 48);
        s.embedded = 1;
        Built built = BuildShow(s, MakeTemplateFolder(root.Path() / (xml[0] ? "broken" : "none"), xml));
        ASSERT_TRUE(built.movie);
        // The template file is loaded twice in a build, and both failures are reported.
        EXPECT_EQ(built.messages.size(), 2u);
        // The script comes out as with empty template texts. As the settings are otherwise
        // untouched, it also shows their defaults: interval 2, scale 1, no full screen, auto play
        // on.
        EXPECT_EQ(FrameScript(*built.movie),
                  "var totalPhotos=1;\nvar time=2000;\nvar Scale=1.000000;\n\nvar isfull=false;\nAutoPlay();");
    }
}

TEST(LumirollScript, PhotoNamesAreEscapedInTheScript) {
    TempFolderForTest root;
    LumirollSettings s;
    s.photos = {WritePhoto(root.Path() / "in" / "say \"hi\".jpg", 20, 10, 0xFF0000)};
    s.publishFolder = (root.Path() / "out").string();
    Built built = BuildShow(s, MakeTemplateFolder(root.Path() / "t", Texts("", "", "")));
    ASSERT_TRUE(built.movie);
    // An unescaped quote would end the string literal in the script too early. Only the script
    // text is escaped; the published file keeps its real name, as the next check shows.
    EXPECT_THAT(FrameScript(*built.movie), HasSubstr("\tphotoList.push(\"say \\\"hi\\\".jpg\");\n"));
    EXPECT_TRUE(fs::exists(root.Path() / "out" / "say \"hi\".jpg"));
}

TEST(LumirollMovie, StageSceneLayersAndTheViewerInBothModes) {
    TempFolderForTest root;
    // The odd width of 101 is there for the halving check in the published branch.
    const auto photos = WritePhotos(root.Path() / "in", 3, 101, 40);
    for (int embedded : {0, 1})
        for (int click : {0, 1}) {
            SCOPED_TRACE("embedded " + std::to_string(embedded) + ", next on click " + std::to_string(click));
            LumirollSettings s;
            s.photos = photos;
            s.width = 640;
            s.height = 480;
            s.backgroundColour = 0x336699;
            s.scale = 2.5;
            s.embedded = embedded;
            s.nextOnClick = click;
            s.publishFolder = (root.Path() / "out").string();
            Built built = BuildShow(s, ShippedFolder());
            ASSERT_TRUE(built.movie);
            EXPECT_THAT(built.messages, ElementsAre());
            CMovieModel& movie = *built.movie;
            EXPECT_EQ(movie.m_stageWidth, 640);
            EXPECT_EQ(movie.m_stageHeight, 480);
            EXPECT_EQ(movie.m_background, 0x336699);
            ASSERT_EQ(movie.m_scenes.size(), 1u);
            EXPECT_EQ(Scene(movie)->m_name, "Template");
            // The scene is called Template but still uses up number 1, so the next scene added is
            // Scene 2.
            EXPECT_EQ(movie.NewSceneName(movie.m_sceneCounter + 1), "Scene 2");
            std::vector<std::string> names;
            for (const auto& layer : Scene(movie)->m_layers)
                names.push_back(layer->m_name);
            EXPECT_THAT(names, ElementsAre("Action Layer", "Layer 2", "Layer 1"));

            CInstance* mc = OnlyInstance(movie, "Layer 1");
            ASSERT_TRUE(mc);
            EXPECT_EQ(mc->FirstKind(), ElementKind::MovieClip);
            EXPECT_EQ(mc->InstanceName(), "mc");
            // 2000, 2000 is the middle of the stage in model coordinates, whatever the stage size.
            EXPECT_EQ(mc->m_positionX, 2000.0);
            EXPECT_EQ(mc->m_positionY, 2000.0);
            // With next on click, a release first stops the automatic run and its timer and then
            // moves on; otherwise the timer could change the photo again right after the click.
            // Without the option the script is present but empty.
            EXPECT_EQ(*mc->m_instanceScript,
                      click ? "on (release)\n{\n\tthis._parent.autoplay=false;\n\tclearInterval(this._parent.timeid);"
                              "\n\tthis._parent.NextPhoto();\n}"
                            : "");
            // The instance only holds the clip's id, so the movie must also contain a timeline of
            // that id.
            const CTimeline* clip = movie.FindTimelineOfKind(TimelineKind::MovieClip, mc->FirstElementId());
            ASSERT_TRUE(clip);
            EXPECT_FALSE(mc->m_libraryName.empty());
            // Published, the viewer keeps scale 1 and the script carries the scale; embedded, the clip of
            // photos in their own pixel size is scaled.
            EXPECT_EQ(mc->m_scaleX, embedded ? 2.5 : 1.0);
            EXPECT_EQ(mc->m_scaleY, embedded ? 2.5 : 1.0);
            if (embedded) {
                ASSERT_EQ(clip->m_layers.size(), 1u);
                const CLayer& layer = *clip->m_layers.front();
                // One keyframe per photo, and stop() on all of them, so that the clip moves on
                // only when the script tells it to.
                ASSERT_EQ(layer.m_frames.size(), 3u);
                for (const auto& frame : layer.m_frames) {
                    EXPECT_TRUE(frame->IsKeyframe());
                    EXPECT_EQ(frame->m_script, "stop();");
                    ASSERT_EQ(frame->m_instances.size(), 1u);
                    const CInstance& shown = *frame->m_instances.front();
                    EXPECT_EQ(shown.FirstKind(), ElementKind::Shape);
                    EXPECT_EQ(shown.m_positionX, 2000.0);
                }
                EXPECT_EQ(movie.m_images.size(), 3u);
                // An embedded image is named after the full path of its photo, not after its file
                // name alone.
                EXPECT_EQ(movie.m_images.front()->m_name, photos[0]);
                EXPECT_THAT(built.infos, IsEmpty());
            } else {
                // The odd width halves downwards.
                ASSERT_EQ(built.infos.size(), 3u);
                EXPECT_EQ(built.infos[0].name, "photo1.jpg");
                // 101 / 2 gives 50. The scale of 2.5 has no part in it.
                EXPECT_EQ(built.infos[0].halfWidth, 50);
                EXPECT_EQ(built.infos[0].halfHeight, 20);
                EXPECT_TRUE(movie.m_images.empty());
            }
            // An empty list means that the scripts compiled without complaint. The movie is then
            // written out as well, since a model can look right and still not build.
            EXPECT_THAT(CompileScripts(movie, root.Path()), ElementsAre());
            CMovieBuilder swf(&movie);
            ASSERT_TRUE(swf.BuildMovie());
            EXPECT_EQ(swf.WriteSwf((root.Path() / "show.swf").string()), 1);
        }
}

TEST(LumirollMovie, OneEmbeddedPhotoGivesOneStopFrame) {
    TempFolderForTest root;
    LumirollSettings s;
    s.photos = WritePhotos(root.Path() / "in", 1, 30, 20);
    s.embedded = 1;
    Built built = BuildShow(s, ShippedFolder());
    ASSERT_TRUE(built.movie);
    CInstance* mc = OnlyInstance(*built.movie, "Layer 1");
    ASSERT_TRUE(mc);
    const CTimeline* clip = built.movie->FindTimelineOfKind(TimelineKind::MovieClip, mc->FirstElementId());
    ASSERT_TRUE(clip);
    // A single photo still gets a stop frame and no extra frames.
    ASSERT_EQ(clip->m_layers.front()->m_frames.size(), 1u);
    EXPECT_EQ(clip->m_layers.front()->m_frames.front()->m_script, "stop();");
}

TEST(LumirollMovie, ThePlayControlSitsThirtyPixelsInsideTheChosenEdge) {
    TempFolderForTest root;
    struct Case {
        int position;
        // Positions follow from the stage centre at 2000, 2000 and the 640 × 480 stage, with 30
        // pixels left to the edge. Bottom is 2000 + 240 - 30 = 2210 and Top 2000 - 240 + 30 =
        // 1790; Left is 2000 - 320 + 30 = 1710 and Right 2000 + 320 - 30 = 2290.
        double x, y, a, b, c;
        uint8_t turned;
    };
    // a, b and c are the composed matrix terms: Left and Right turn the control by about 90 degrees.
    const Case cases[] = {
        {lumiroll::kBottom, 2000, 2210, 1, 0, 0, 0},
        {lumiroll::kLeft, 1710, 2000, -0.001, 0.9952, -0.9952, 1},
        {lumiroll::kRight, 2290, 2000, 0.001, 0.9952, -0.9952, 1},
        {lumiroll::kTop, 2000, 1790, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        LumirollSettings s;
        s.photos = WritePhotos(root.Path() / "in", 1, 30, 20);
        s.embedded = 1;
        s.width = 640;
        s.height = 480;
        s.buttonPosition = c.position;
        Built built = BuildShow(s, ShippedFolder());
        ASSERT_TRUE(built.movie);
        CInstance* button = OnlyInstance(*built.movie, "Layer 2");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->FirstKind(), ElementKind::MovieClip);
        EXPECT_TRUE(built.movie->FindTimelineOfKind(TimelineKind::MovieClip, button->FirstElementId()));
        EXPECT_DOUBLE_EQ(button->m_positionX, c.x);
        EXPECT_DOUBLE_EQ(button->m_positionY, c.y);
        EXPECT_NEAR(button->MatrixA(), c.a, 1e-9);
        EXPECT_NEAR(button->MatrixB(), c.b, 1e-9);
        EXPECT_NEAR(button->MatrixC(), c.c, 1e-9);
        // The fourth term equals the first in all four cases, so the table has no column for it.
        EXPECT_NEAR(button->MatrixD(), c.a, 1e-9);
        EXPECT_EQ(button->m_transformKind, c.turned);
    }
}

TEST(LumirollPhotos, PublishedCopiesAreJpegsUnlessAlreadyInTheFolder) {
    TempFolderForTest root;
    const fs::path out = root.Path() / "out";
    // A PNG chosen from the publish folder stays as it is; a PNG from elsewhere becomes JPEG data under its
    // own name; two photos of one name from different folders keep apart.
    const std::string inside = WritePhoto(out / "inside.png", 40, 30, 0xFF0000);
    // Read before the build, so that the file can be compared byte for byte afterwards.
    const auto before = quarnel::ReadWholeFile(inside);
    LumirollSettings s;
    s.photos = {inside, WritePhoto(root.Path() / "a" / "pic.png", 40, 30, 0x00FF00),
                WritePhoto(root.Path() / "a" / "same.jpg", 40, 30, 0x0000FF),
                WritePhoto(root.Path() / "b" / "same.jpg", 60, 30, 0x00FFFF)};
    s.publishFolder = out.string();
    Built built = BuildShow(s, ShippedFolder());
    ASSERT_TRUE(built.movie);
    EXPECT_THAT(built.messages, ElementsAre());
    EXPECT_EQ(quarnel::ReadWholeFile(inside), before);
    // The format is found from the file's data, so the .png name does not hide that the copy is
    // JPEG.
    EXPECT_EQ(quarnel::DecodeImageFile(out / "pic.png").format, quarnel::ImageFormat::Jpeg);
    ASSERT_EQ(built.infos.size(), 4u);
    EXPECT_EQ(built.infos[2].name, "same.jpg");
    // The entries keep the order of the chosen photos: the first same.jpg keeps its name and the
    // later one gets the suffix. The widths of 40 and 60 below prove which picture went into which
    // file.
    EXPECT_EQ(built.infos[3].name, "same_1.jpg");
    EXPECT_EQ(quarnel::DecodeImageFile(out / "same.jpg").First().Width(), 40);
    EXPECT_EQ(quarnel::DecodeImageFile(out / "same_1.jpg").First().Width(), 60);
    // The script must use the new name together with that photo's own size, 60 / 2 = 30.
    EXPECT_THAT(FrameScript(*built.movie), HasSubstr("photoList.push(\"same_1.jpg\");\n\tphotoWidth.push(30);"));
}

TEST(LumirollFailures, UnreadablePhotosAreLeftOutWithAMessage) {
    TempFolderForTest root;
    const auto good = WritePhotos(root.Path() / "in", 2, 40, 30);
    const fs::path broken = root.Path() / "in" / "broken.jpg";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the build reads it.
    std::ofstream(broken) << "not a picture";
    for (int embedded : {0, 1}) {
        SCOPED_TRACE(embedded);
        LumirollSettings s;
        s.photos = {good[0], broken.string(), (root.Path() / "gone.jpg").string(), good[1]};
        s.embedded = embedded;
        s.publishFolder = (root.Path() / "out").string();
        Built built = BuildShow(s, ShippedFolder());
        ASSERT_TRUE(built.movie);
        // One message for the file that does not decode and one for the file that does not exist,
        // in the order of the photos.
        ASSERT_EQ(built.messages.size(), 2u);
        EXPECT_THAT(built.messages[0], HasSubstr(broken.string()));
        // The photos left over keep their order, and the script counts only them: four chosen, two
        // shown.
        EXPECT_THAT(built.photos, ElementsAre(good[0], good[1]));
        EXPECT_THAT(FrameScript(*built.movie), HasSubstr("var totalPhotos=2;"));
    }
}

TEST(LumirollFailures, AMissingSymbolFileGivesAMessageAndNoMovie) {
    TempFolderForTest root;
    const auto photos = WritePhotos(root.Path() / "in", 1, 40, 30);
    struct Case {
        const char* removed;
        int embedded;
        bool built;
    };
    // The viewer is only needed for published photos.
    const Case cases[] = {{"button.jwc", 1, false}, {"button.jwc", 0, false}, {"mc.jwc", 0, false}, {"mc.jwc", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.removed) + (c.embedded ? " embedded" : " published"));
        // The folder name carries both the removed file and the mode, because each case deletes a
        // file from its own copy.
        const fs::path folder =
            MakeTemplateFolder(root.Path() / (std::string(c.removed) + std::to_string(c.embedded)), Texts("", "", ""));
        fs::remove(folder / c.removed);
        LumirollSettings s;
        s.photos = photos;
        s.embedded = c.embedded;
        s.publishFolder = (root.Path() / "out").string();
        Built built = BuildShow(s, folder);
        // Either there is a movie and no message, or a message and no movie: the build never fails
        // silently here.
        EXPECT_EQ(built.movie != nullptr, c.built);
        EXPECT_EQ(built.messages.empty(), c.built);
    }
}

} // namespace
