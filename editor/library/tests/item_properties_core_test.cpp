/*
 * Runs CPropertiesPaneCore against fake controls, so what a user would see and type can be checked
 * without a window. A fixture test prepares a sound or picture element, often from a small file in
 * a temporary folder, and hands it over with SetSound or SetPicture; Init then fills the controls
 * from it. The test edits the controls, calls the handlers itself and ends with OnUpdate or OnOK.
 * Results are read from the controls, the element, the recorded messages, the undo steps and the
 * host's list of changes.
 */
#include "editor/library/item_properties_core.h"

#include "editor/document/import_file_job.h"
#include "editor/panels/tests/property_controls_fake.h"
#include "model/bitmap_element.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/tests/render_fixture.h"
#include "model/undo_history.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace ItemProperties;

// Reads sound files as the import job does, without its progress dialog.
class DirectImportHost : public IItemPropertiesHost {
public:
    int ImportSound(CSoundImpl* target, SoundFormat* format, const std::string& path) override {
        CImportFileJob job(0, 100, target, format, path);
        return RunImport(job);
    }
    // A test sets qualityValid to false to play a quality the user must correct; OnOK then has to
    // refuse.
    bool ValidateQuality() override { return qualityValid; }
    void ItemChanged(bool picture) override { changed.push_back(picture); }
    bool qualityValid = true;
    std::vector<bool> changed;
};

class ItemPropertiesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = folder.Path() / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string Png(const std::string& name, int w, int h) {
        return Write(name, quarnel::EncodePng(render_fixture::TwoColourImage(w, h)));
    }
    std::string StereoWav(const std::string& name) {
        return Write(name, soundtest::Wav16(soundtest::Tone(44100, 2, 0.2), 44100, 2));
    }

    TempFolderForTest folder;
    FakePropertyControls c;
    DirectImportHost host;
    // Built from c and host, so it must stay declared below them; it works on these very objects,
    // which is why a later change to host.qualityValid reaches it.
    CPropertiesPaneCore core{c, host};
    CMovieModel movie;
    quarnel::RecordingMessageSink messages;
};

TEST(BitRates, FollowTheSampleRate) {
    EXPECT_EQ(BitRatesForSampleRate(11025).size(), 8u);
    EXPECT_EQ(BitRatesForSampleRate(22050).back(), 160);
    EXPECT_EQ(BitRatesForSampleRate(44100).front(), 32);
    EXPECT_EQ(BitRatesForSampleRate(44100).back(), 320);
    EXPECT_TRUE(BitRatesForSampleRate(8000).empty());
    // The duration is samples divided by rate: 44100 / 22050 = 2.0 s. The 2048 further down is
    // shown as 2048 / 1024 = 2.0 kb.
    EXPECT_EQ(FormatSoundInfo(22050, false, 800, 44100).bitRate, " --");
    EXPECT_EQ(FormatSoundInfo(22050, false, 800, 44100).duration, "2.0 s");
    EXPECT_EQ(FormatImageInfo(4, 2, 2048, 24).size, "2.0 kb");
}

TEST_F(ItemPropertiesTest, SampleRateSwitchKeepsOrResetsTheBitRate) {
    CSoundElement sound;
    SoundFormat format{44100, 320, 2};
    sound.SetFormat(format);
    sound.m_exportMode = CustomQuality;
    core.SetSound(&sound, &movie);
    core.Init();
    ASSERT_EQ(c.Chosen(kBitRates), "320");
    EXPECT_TRUE(c.IsControlEnabled(kSampleRates)) << "custom mode enables the lists";
    c.Choose(kSampleRates, "11025");
    core.OnSampleRateChanged();
    EXPECT_EQ(c.Chosen(kBitRates), "32") << "320 is not offered: the fourth entry";
    // 48 is in the lists of both 11025 and 22050, so unlike 320 it survives the switch.
    c.Choose(kBitRates, "48");
    c.Choose(kSampleRates, "22050");
    core.OnSampleRateChanged();
    EXPECT_EQ(c.Chosen(kBitRates), "48") << "kept where offered";
}

TEST_F(ItemPropertiesTest, WavSoundShowsItsFactsAndNoOriginalMp3Quality) {
    CSoundElement sound;
    const std::string path = StereoWav("tone.wav");
    sound.LoadFile(path);
    ASSERT_EQ(host.ImportSound(sound.GetSound(), sound.GetFormat(), path), 1);
    // Asks for the source's own MP3 quality, which a WAV can't give: Init checks the publish
    // settings instead and disables the original choice.
    sound.m_exportMode = SourceQuality;
    core.SetSound(&sound, &movie);
    core.Init();
    EXPECT_EQ(c.GetText(kRate), "44100 Hz");
    EXPECT_EQ(c.GetText(kChannels), "2");
    EXPECT_EQ(c.GetText(kDuration), "0.2 s");
    EXPECT_FALSE(c.IsControlEnabled(kOriginalMp3));
    EXPECT_TRUE(c.IsChecked(kPublishSettings)) << "no MP3 source: publish settings instead";
    for (int id : kPictureOnly)
        EXPECT_EQ(c.hidden.count(id), 1u) << id;

    // Custom quality from the lists, mono.
    c.SetChecked(kPublishSettings, false);
    c.SetChecked(kCustomSound, true);
    core.OnCustomSound();
    c.Choose(kSampleRates, "22050");
    core.OnSampleRateChanged();
    c.SetChecked(kMono, true);
    c.SetChecked(kStereo, false);
    c.SetText(kName, "beep");
    EXPECT_TRUE(core.OnOK());
    EXPECT_EQ(sound.m_exportMode, CustomQuality);
    // The test picks no bit rate: 96 was selected before the rate changed and was kept, as it is
    // in the new list.
    EXPECT_EQ(*sound.GetFormat(), (SoundFormat{22050, 96, 1})) << "96 is offered at 22050 too";
    EXPECT_EQ(sound.m_name, "beep");
    EXPECT_EQ(host.changed, std::vector<bool>{false});
}

TEST_F(ItemPropertiesTest, FailedSoundReadKeepsThePath) {
    CSoundElement sound;
    const std::string good = StereoWav("tone.wav");
    sound.LoadFile(good);
    ASSERT_EQ(host.ImportSound(sound.GetSound(), sound.GetFormat(), good), 1);
    // Kept to compare the pointer later: a failed import must leave the very same sound object in
    // place, not an equal one.
    const CSoundImpl* before = sound.GetSound();
    core.SetSound(&sound, &movie);
    core.Init();
    const std::string garbage = Write("noise.wav", {1, 2, 3, 4, 5, 6, 7});

    c.SetText(kPath, garbage);
    EXPECT_FALSE(core.OnUpdate());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Failed to import this file."});
    EXPECT_EQ(c.GetText(kPath), good);

    messages.Clear();
    // The failed update put the old path back, so the bad one has to be entered again for OK to
    // try reading it.
    c.SetText(kPath, garbage);
    EXPECT_TRUE(core.OnOK()) << "a failed import lets OK go on with the other settings";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Failed to import this file."});
    EXPECT_EQ(sound.m_path, good);
    EXPECT_EQ(sound.GetSound(), before);
}

TEST_F(ItemPropertiesTest, PictureCompressionByTheControls) {
    const std::string path = Png("red.png", 4, 2);
    struct Case {
        const char* name;
        CBitmapCompression start;
        int format; // 0 JPEG, 1 PNG
        bool original, custom;
        std::string quality;
        CBitmapCompression want;
    } cases[] = {
        {"PNG keeps the quality", {}, 1, false, false, "30", {}},
        {"JPEG custom", {}, 0, false, true, "55", {}},
        {"original, flag off", {}, 0, true, false, "70", {}},
        {"original, flag on stays", {}, 0, true, false, "70", {}},
        {"neither: flag inverted", {}, 0, false, false, "70", {}},
    };
    // Format 1 stores lossless but keeps the quality of 40; the 30 in the quality control is
    // ignored.
    cases[0].start.SetJpegQuality(40);
    cases[0].want.SetLossless();
    cases[0].want.m_quality = 40;
    cases[1].want.SetJpegQuality(55);
    // With the original choice the typed 70 is ignored and the 60 stays; just the flag goes from 0
    // to 1. In the next case it is already 1 and stays so.
    cases[2].start.SetJpegQuality(60);
    cases[2].want = cases[2].start;
    cases[2].want.m_useDefaultQuality = 1;
    cases[3].start.SetLossless();
    cases[3].start.m_useDefaultQuality = 1;
    cases[3].want = cases[3].start;
    // With neither choice checked OK flips the stored flag, here from 0 to 1, and again leaves the
    // quality at 60.
    cases[4].start.SetJpegQuality(60);
    cases[4].want = cases[4].start;
    cases[4].want.m_useDefaultQuality = 1;
    for (const Case& k : cases) {
        // A new element for each case, so no result leaks into the next. Init fills the controls
        // from the element, which is why the case's values are set after it.
        std::unique_ptr<CBitmapElement> picture = NewBitmapElementFromFile(path);
        ASSERT_TRUE(picture);
        picture->m_compression = k.start;
        core.SetPicture(picture.get(), &movie);
        core.Init();
        EXPECT_EQ(c.GetText(kDimensions), "4 x 2") << k.name;
        c.SetSelection(kFormat, k.format);
        c.SetChecked(kOriginalJpeg, k.original);
        c.SetChecked(kCustomJpeg, k.custom);
        c.SetChecked(kPublishSettings, false);
        c.SetText(kQuality, k.quality);
        EXPECT_TRUE(core.OnOK()) << k.name;
        EXPECT_EQ(picture->m_compression, k.want) << k.name;
    }
}

TEST_F(ItemPropertiesTest, PictureRefusesEmptyNameBadQualityAndUnreadableFiles) {
    const std::string path = Png("red.png", 4, 2);
    std::unique_ptr<CBitmapElement> picture = NewBitmapElementFromFile(path);
    picture->m_name = "red";
    core.SetPicture(picture.get(), &movie);
    core.Init();

    // Two refusals in turn: first an empty name, then, with a good name, a quality the host
    // rejects. Either way OnOK returns false and stores nothing.
    c.SetText(kName, "");
    EXPECT_FALSE(core.OnOK());
    host.qualityValid = false;
    c.SetText(kName, "renamed");
    EXPECT_FALSE(core.OnOK());
    EXPECT_EQ(picture->m_name, "red") << "nothing applied while the dialog stays open";
    host.qualityValid = true;

    const std::string garbage = Write("broken.png", {0x89, 'P', 'N', 'G', 0, 0});
    c.SetText(kPath, garbage);
    EXPECT_FALSE(core.OnUpdate());
    EXPECT_EQ(c.GetText(kPath), path);
    c.SetText(kPath, garbage);
    messages.Clear();
    // Unlike a failed sound import, a picture that can't be read holds back the other settings
    // too: OK returns true, yet the typed name is not stored.
    EXPECT_TRUE(core.OnOK());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Load image file failured!"});
    EXPECT_EQ(picture->m_path, path);
    EXPECT_EQ(picture->m_name, "red");

    const std::string bigger = Png("big.png", 8, 6);
    c.SetText(kPath, bigger);
    EXPECT_TRUE(core.OnUpdate());
    EXPECT_EQ(c.GetText(kDimensions), "8 x 6");
    // The name control still holds "renamed" from above, so this OK stores it along with the new
    // file.
    EXPECT_TRUE(core.OnOK());
    EXPECT_EQ(picture->GetWidth(), 8);
    EXPECT_EQ(picture->m_name, "renamed");
}

// OK records one undo step (and so marks the document modified) when it changed what the item stores,
// none when it left the item as it was.
TEST_F(ItemPropertiesTest, AChangeOnOkIsOneUndoStep) {
    RecordingUndoHistory history;
    std::unique_ptr<CBitmapElement> picture = NewBitmapElementFromFile(Png("red.png", 4, 2));
    picture->m_name = "red";
    core.SetPicture(picture.get(), &movie);
    core.Init();
    EXPECT_TRUE(core.OnOK());
    EXPECT_TRUE(history.m_steps.empty());
    c.SetText(kName, "crimson");
    EXPECT_TRUE(core.OnOK());
    EXPECT_EQ(history.m_steps, std::vector<int>{CPropertiesPaneCore::kUndoStep});

    auto sound = std::make_unique<CSoundElement>();
    const std::string wav = StereoWav("tone.wav");
    sound->LoadFile(wav);
    ASSERT_EQ(host.ImportSound(sound->GetSound(), sound->GetFormat(), wav), 1);
    sound->m_name = "tone";
    sound->m_path = wav;
    core.SetSound(sound.get(), &movie);
    core.Init();
    history.m_steps.clear();
    EXPECT_TRUE(core.OnOK());
    EXPECT_TRUE(history.m_steps.empty());
    c.SetChecked(kPublishSettings, false);
    // OnCustomSound is not called here: OnOK reads the check boxes itself, and the changed export
    // mode makes one step.
    c.SetChecked(kCustomSound, true);
    EXPECT_TRUE(core.OnOK());
    EXPECT_EQ(sound->m_exportMode, CustomQuality);
    EXPECT_EQ(history.m_steps, std::vector<int>{CPropertiesPaneCore::kUndoStep});
}

} // namespace
