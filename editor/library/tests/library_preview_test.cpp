// The Library panel's preview without its window: where a picture is drawn, what each kind of row shows, the
// Play/Stop button over fake players, the sound player's events, the background and the preview files.
#include "editor/library/library_preview.h"

#include "editor/library/tests/library_fixture.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The scale is the smaller of the two ratios and at most 1. 300 x 150 in 100 x 100 is scaled by
// 1/3 to 100 x 50, leaving (100 - 50) / 2 = 25 above it. For 101 x 10 the height of 9.9 comes out
// as 10. A zero width in the picture or the control gives an empty rectangle.
TEST(PreviewPicture, IsCentredAndNeverEnlarged) {
    const struct {
        int w, h, cw, ch;
        PreviewPictureRect drawn;
    } cases[] = {
        {300, 150, 100, 100, {0, 25, 100, 50}}, {50, 40, 100, 100, {25, 30, 50, 40}},
        {150, 300, 100, 100, {25, 0, 50, 100}}, {100, 100, 100, 100, {0, 0, 100, 100}},
        {101, 10, 100, 100, {0, 45, 100, 10}},  {0, 10, 100, 100, {}},
        {10, 10, 0, 100, {}},
    };
    for (const auto& c : cases) {
        const PreviewPictureRect r = FitPreviewPicture(c.w, c.h, c.cw, c.ch);
        EXPECT_EQ(r, c.drawn) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch << ": " << r.x << "," << r.y << " "
                              << r.width << "x" << r.height;
    }
}

// All the fakes write to one log, so a test can check the order of calls across the movie player,
// the sound and the windows.
struct Log {
    std::vector<std::string> calls;
    // Hands over the calls and empties the log, so each check sees just what happened since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// The log gets the file name alone, because the folder of a preview file differs between machines;
// movie keeps the full path as it was given.
struct FakeMovie : IPreviewMovie {
    explicit FakeMovie(Log& l) : log(l) {}
    void SetMovie(const std::string& path) override {
        movie = path;
        log.calls.push_back("movie " + fs::path(path).filename().string());
    }
    void SetBackgroundColor(uint32_t rgb) override { log.calls.push_back("background " + std::to_string(rgb)); }
    void Play() override { log.calls.push_back("movie.Play"); }
    void Stop() override { log.calls.push_back("movie.Stop"); }
    Log& log;
    std::string movie;
};

// The preview owns this player, so a test cannot reach it directly. It holds a reference to the
// test's nextEvent instead, and setting that variable later feeds the player an event. The
// destructor writes to the log too, which makes the dropping of a player visible.
struct FakeSound : IPreviewSound {
    FakeSound(Log& l, Event& e) : log(l), event(e) {}
    ~FakeSound() override { log.calls.push_back("sound.deleted"); }
    bool Play() override { return log.calls.push_back("sound.Play"), true; }
    bool TogglePause() override { return log.calls.push_back("sound.TogglePause"), true; }
    bool Stop() override { return log.calls.push_back("sound.Stop"), true; }
    bool SetPosition(double s) override { return log.calls.push_back("sound.SetPosition " + std::to_string(int(s))), true; }
    // Gives an event once and then kNone, so a single nextEvent is not handled twice.
    Event PollEvents() override { return std::exchange(event, kNone); }
    Log& log;
    Event& event;
};

// Which control is shown and which icon is set are kept as plain state and not logged, so they are
// absent from the expected call lists. Pictures and colours are logged, as their order matters.
struct FakeWindows : IPreviewWindows {
    explicit FakeWindows(Log& l) : log(l) {}
    void ShowControl(Control c) override { shown = c; }
    void SetPicture(const CBitmapElement* p, uint32_t rgb) override {
        picture = p;
        log.calls.push_back(std::string("picture ") + (p ? p->m_name : "none") + " " + std::to_string(rgb));
    }
    void SetBackColor(uint32_t rgb) override { log.calls.push_back("backColor " + std::to_string(rgb)); }
    void SetPlayIcon(int i) override { icon = i; }
    Log& log;
    Control shown = kLabel;
    const CBitmapElement* picture = nullptr;
    int icon = 0;
};

class LibraryPreviewTest : public LibraryTest {
protected:
    // A sound whose sound object holds bytes (the player is a fake, so any bytes do).
    int32_t AddSoundWithData(const std::string& name) {
        auto sound = std::make_unique<CSoundElement>();
        // Nothing needs to exist at this path. The 64 bytes allocated next are what make the
        // preview create a player; a sound without data gets none.
        sound->LoadFile("/nowhere/" + name);
        sound->GetSound()->Allocate(64);
        return M().AddSound(std::move(sound));
    }
    const CLibraryItem* Item(int32_t kindIndex, int32_t id) {
        // Sets the movie again on each call, so that items added since the last one have rows. The
        // returned item belongs to its row, so use it before the rows are built again.
        core.SetMovie(&M());
        const CLibraryRow* row = Row(kindIndex, id);
        EXPECT_NE(row, nullptr) << kindIndex << " " << id;
        return row ? row->m_item.get() : nullptr;
    }
    // A symbol of that kind with frames frames.
    int32_t AddSymbolOfFrames(int32_t kind, const std::string& name, int frames) {
        const int32_t id = AddSymbol(kind, name);
        CLayer* layer = TimelineOf(id)->m_layers.front().get();
        // Continues after the frames the new layer already has: with one there, a request for 3
        // adds frames 2 and 3.
        for (int f = layer->GetFrameCount() + 1; f <= frames; ++f)
            layer->AddFrame(f);
        EXPECT_EQ(TimelineOf(id)->GetFrameCount(), frames);
        return id;
    }

    // The log, the fakes and nextEvent must stay declared above preview. Members are destroyed in
    // reverse order, and a sound player that goes with the preview still writes to the log.
    Log out;
    FakeMovie player{out};
    FakeWindows windows{out};
    IPreviewSound::Event nextEvent = IPreviewSound::kNone;
    int soundsMade = 0;
    int builderResult = 1;
    std::vector<std::string> built;
    CLibraryPreview preview{windows, &player,
                            [this](const uint8_t*, size_t) -> std::unique_ptr<IPreviewSound> {
                                ++soundsMade;
                                return std::make_unique<FakeSound>(out, nextEvent);
                            },
                            [this](CMovieModel&, const CLibraryItem& item, const std::string& path) {
                                built.push_back(path);
                                // Writes the file whatever builderResult says, so a failed build
                                // leaves one behind for the preview to delete. The temporary
                                // stream closes it before the function returns.
                                std::ofstream(path) << item.m_text;
                                return builderResult;
                            }};
};

// Each kind of row: Play and Stop act on its player, or on nothing, and always turn the icon.
TEST_F(LibraryPreviewTest, PlayAndStopByKind) {
    const int32_t twoFrames = AddSymbolOfFrames(ElementKind::MovieClip, "Walk", 2);
    const int32_t oneFrame = AddSymbolOfFrames(ElementKind::Graphic, "Still", 1);
    const int32_t button = AddSymbolOfFrames(ElementKind::Button, "Press", 4);
    const int32_t picture = AddPicture("photo.png");
    const int32_t sound = AddSoundWithData("beat.wav");
    const int32_t folder = AddFolder("Parts")->m_id;
    // play and stop are the calls expected from the first and the second press. The button has
    // four frames and still gets no call, so the number of frames alone does not decide.
    const struct {
        const char* what;
        int32_t kindIndex, id;
        std::vector<std::string> play, stop;
    } cases[] = {
        {"two-frame clip", 4, twoFrames, {"movie.Play"}, {"movie.Stop"}},
        {"one-frame graphic", 8, oneFrame, {}, {}},
        {"button", 3, button, {}, {}},
        {"picture", 6, picture, {}, {}},
        {"sound", 5, sound, {"sound.Play"}, {"sound.TogglePause"}},
        {"folder", 64, folder, {}, {}},
    };
    for (const auto& c : cases) {
        preview.ShowPreview(&M(), Item(c.kindIndex, c.id));
        // Drops the calls made by showing the row, so that the checks see those of the button
        // alone.
        out.Take();
        // 196 is the icon while nothing plays and 507 the one while playing. Showing another row
        // has to bring back 196.
        EXPECT_EQ(windows.icon, 196) << c.what;
        preview.PlayStop(true);
        EXPECT_EQ(out.Take(), c.play) << c.what;
        EXPECT_TRUE(preview.IsPlaying()) << c.what;
        EXPECT_EQ(windows.icon, 507) << c.what;
        // The same call now stops, as the preview is playing. A sound is paused here rather than
        // stopped.
        preview.PlayStop(true);
        EXPECT_EQ(out.Take(), c.stop) << c.what;
        EXPECT_FALSE(preview.IsPlaying()) << c.what;
        EXPECT_EQ(windows.icon, 196) << c.what;
    }
    // No row selected: nothing at all.
    preview.PlayStop(false);
    EXPECT_TRUE(out.Take().empty());
    EXPECT_FALSE(preview.IsPlaying());
}

// A symbol plays in the player from a fresh "~preview" file, paused when it has frames to play; the next
// preview deletes the file; a movie that cannot be built shows the name of no file.
TEST_F(LibraryPreviewTest, ASymbolIsShownFromAPreviewFile) {
    const int32_t walk = AddSymbolOfFrames(ElementKind::MovieClip, "Walk", 3);
    preview.SetBackground(0x123456);
    out.Take();
    preview.ShowPreview(&M(), Item(4, walk));
    ASSERT_EQ(built.size(), 1u);
    const fs::path file = built[0];
    EXPECT_TRUE(file.filename().string().starts_with("~preview"));
    EXPECT_EQ(file.extension(), ".swf");
    EXPECT_EQ(preview.GetPreviewFile(), file.string());
    EXPECT_EQ(windows.shown, IPreviewWindows::kMovie);
    // The old picture goes first, on white (0xFFFFFF = 16777215). The player then gets the name of
    // no file, is stopped and receives the chosen background, 0x123456 = 1193046, all before the
    // built file. The last Stop holds the three-frame clip until Play.
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"picture none 16777215", "movie not swf preview.swf",
                                                    "movie.Stop", "background 1193046", "movie not available preview",
                                                    "movie " + file.filename().string(), "movie.Stop"}));

    // From here the fake builder reports failure, though it still writes its file.
    builderResult = -1;
    preview.ShowPreview(&M(), Item(4, walk));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(fs::exists(built[1])); // a half-written movie goes too
    EXPECT_EQ(player.movie, "not available preview");
    preview.ShowPreview(&M(), nullptr);
    EXPECT_EQ(windows.shown, IPreviewWindows::kLabel);
}

TEST_F(LibraryPreviewTest, APictureThenAFolder) {
    const int32_t picture = AddPicture("photo.png");
    const int32_t folder = AddFolder("Parts")->m_id;
    preview.ShowPreview(&M(), Item(6, picture));
    EXPECT_EQ(windows.shown, IPreviewWindows::kPicture);
    EXPECT_EQ(windows.picture, M().FindImage(picture));
    // A new colour repaints the shown picture on it at once.
    out.Take();
    preview.SetBackground(0x00FF00);
    // The player is given the colour even while a picture is shown. No new picture call is needed,
    // since the back colour is enough.
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"background 65280", "backColor 65280"}));
    preview.ShowPreview(&M(), Item(64, folder));
    EXPECT_EQ(windows.shown, IPreviewWindows::kLabel);
    EXPECT_EQ(windows.picture, nullptr);
}

// The end of the sound winds it back and turns the icon; an abort drops the player. A sound without data
// gets no player.
TEST_F(LibraryPreviewTest, TheSoundPlayersEvents) {
    const int32_t sound = AddSoundWithData("beat.wav");
    const int32_t silent = AddSound("empty.wav");
    preview.ShowPreview(&M(), Item(5, sound));
    preview.PlayStop(true);
    out.Take();
    preview.OnMediaEvent(); // nothing pending
    EXPECT_TRUE(preview.IsPlaying());
    // The event is set after the player was made, and reaches it through the reference it holds.
    nextEvent = IPreviewSound::kComplete;
    preview.OnMediaEvent();
    // The player is wound back before it is stopped, and it is kept, so the next press can start
    // the same sound from its beginning.
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"sound.SetPosition 0", "sound.Stop"}));
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_EQ(windows.icon, 196);
    EXPECT_TRUE(preview.HasSoundPlayer());

    preview.PlayStop(true);
    nextEvent = IPreviewSound::kErrorAbort;
    preview.OnMediaEvent();
    EXPECT_FALSE(preview.HasSoundPlayer());
    EXPECT_FALSE(preview.IsPlaying());

    // The sound shown above has already been counted, so the count starts again for the silent
    // one.
    soundsMade = 0;
    preview.ShowPreview(&M(), Item(5, silent));
    EXPECT_EQ(soundsMade, 0);
    EXPECT_FALSE(preview.HasSoundPlayer());
}

TEST_F(LibraryPreviewTest, ThePreviewFileGoesWithThePreview) {
    const int32_t walk = AddSymbolOfFrames(ElementKind::MovieClip, "Walk", 1);
    fs::path file;
    {
        // A preview of its own in an inner block, so that its destructor runs before the last
        // check. The sound maker is left empty because a symbol needs none.
        CLibraryPreview own(windows, &player, {}, [&](CMovieModel&, const CLibraryItem&, const std::string& path) {
            std::ofstream(path) << "swf";
            return 1;
        });
        own.ShowPreview(&M(), Item(4, walk));
        file = own.GetPreviewFile();
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
