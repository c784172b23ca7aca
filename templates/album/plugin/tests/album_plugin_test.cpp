// The album plug-in loaded from a copy of its template folder, through its exports: the quick entry builds
// without a dialog, the clean-up frees what it handed over, and a style without a photo limit gives -1
// before any window could open (this program has no display and no toolkit running).
#include "templates/album/album_builder.h"
#include "templates/wizard_core/template_folders.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/plugin_library.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

using CreateEntry = int(CTemplateContext*);
using UninitializeEntry = int(CTemplateContext*);
using QuickEntry = int(CTemplateContext*, QuickAlbumSettings*);

// The built album folder (plug-in, styles, symbol files) copied, with the Classic style's photo limit set.
class AlbumPluginTest : public ::testing::Test {
protected:
    void CopyAlbum(int classicLimit) {
        fs::copy(fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Album", m_album, fs::copy_options::recursive);
        const fs::path xml = m_album / "Classic" / "Template.xml";
        const std::string text = std::regex_replace(quarnel::ReadWholeFile(xml), std::regex("<TotalPhotos>\\d+"),
                                                    "<TotalPhotos>" + std::to_string(classicLimit));
        quarnel::WriteFileAtomically(xml, text);
    }
    std::vector<std::string> Photos(int count) {
        std::vector<std::string> paths;
        fs::create_directories(m_root.Path() / "photos");
        for (int k = 0; k < count; ++k) {
            const fs::path file = m_root.Path() / "photos" / ("p" + std::to_string(k) + ".png");
            quarnel::SavePng(quarnel::Image(40 + k, 30, 0xFF000000u | uint32_t(0x203040 * (k + 1))), file);
            paths.push_back(file.string());
        }
        return paths;
    }

    TempFolderForTest m_root;
    fs::path m_album = m_root.Path() / "Album";
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(AlbumPluginTest, QuickCreationBuildsEveryPhotoIntoACloneAndTheCleanUpFreesIt) {
    CopyAlbum(2);
    quarnel::PluginLibrary plugin(m_album / "album.so");
    QuickAlbumSettings settings;
    settings.photoPaths = Photos(3); // more than the style takes: the quick entry does not check
    settings.publishFolder = (m_root.Path() / "not made").string();
    settings.embedded = 1;
    settings.interval = 4;
    settings.informationTexts = {"a", "b", "c"};
    CTemplateContext context(1, 1, "Quarnel");
    int result = -2;
    {
        PluginCallGuard guard;
        plugin.Entry<void()>(1)();
        result = plugin.Entry<QuickEntry>(4)(&context, &settings);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(m_messages.Texts().empty()) << m_messages.Texts().front();
    ASSERT_NE(context.GetMovie(), nullptr);
    EXPECT_EQ(context.GetMovie()->m_images.size(), 3u);
    EXPECT_EQ(context.HasSavePath(), 1);
    EXPECT_EQ(context.GetSavePath(), settings.publishFolder);
    // Embedded photos: the publish folder is neither checked nor made.
    EXPECT_FALSE(fs::exists(settings.publishFolder));
    EXPECT_EQ(GetEditorState().GetMovie(), nullptr);

    EXPECT_EQ(plugin.Entry<UninitializeEntry>(3)(&context), 0);
    EXPECT_EQ(context.GetMovie(), nullptr);
    // Without a movie the clean-up changes nothing.
    EXPECT_EQ(plugin.Entry<UninitializeEntry>(3)(&context), 0);
    EXPECT_EQ(context.GetSavePath(), settings.publishFolder);
}

TEST_F(AlbumPluginTest, FailuresLeaveTheContextAsItWas) {
    CopyAlbum(0);
    quarnel::PluginLibrary plugin(m_album / "album.so");
    CTemplateContext context(1, 1, "Quarnel");
    PluginCallGuard guard;
    // A limit of 0: -1 at once, with no window and no message.
    EXPECT_EQ(plugin.Entry<CreateEntry>(2)(&context), -1);
    EXPECT_EQ(plugin.Entry<CreateEntry>(5)(&context), -1);
    EXPECT_TRUE(m_messages.Texts().empty());
    // A template id the album folder does not know: the builder's own message, and -1.
    QuickAlbumSettings settings;
    settings.photoPaths = Photos(1);
    settings.embedded = 1;
    CTemplateContext unknown(1, 3, "Quarnel");
    EXPECT_EQ(plugin.Entry<QuickEntry>(4)(&unknown, &settings), -1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Get specific album style name failed!"});
    // A photo that cannot be read fails the build.
    m_messages.Clear();
    settings.photoPaths = {(m_root.Path() / "missing.jpg").string()};
    EXPECT_EQ(plugin.Entry<QuickEntry>(4)(&context, &settings), -1);
    EXPECT_FALSE(m_messages.Texts().empty());
    for (CTemplateContext* c : {&context, &unknown}) {
        EXPECT_EQ(c->GetMovie(), nullptr);
        EXPECT_EQ(c->HasSavePath(), 0);
    }
}

TEST(AlbumTemplateFolder, TheWizardFindsThePlugInItsIconAndAPreviewOfEachStyle) {
    const fs::path album = fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Album";
    quarnel::RecordingMessageSink messages;
    const std::optional<TemplatePageInfo> page = ReadTemplateFolder(album, album / "schema.xml");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Album");
    EXPECT_EQ(page->type, 1);
    EXPECT_EQ(page->module, "album.so");
    EXPECT_EQ(page->icon, album / "icon.png");
    EXPECT_EQ(quarnel::DecodeImageFile(page->icon).First().Width(), 48);
    std::vector<int> ids;
    for (const TemplateEntry& entry : page->entries) {
        ids.push_back(entry.id);
        // Each style's preview: a movie made from it, with the sample photos inside.
        const std::string swf = quarnel::ReadWholeFile(album / entry.path);
        ASSERT_GT(swf.size(), 1000u) << entry.path;
        EXPECT_TRUE(swf.rfind("FWS", 0) == 0 || swf.rfind("CWS", 0) == 0) << entry.path;
        // The style the entry names is one the album folder configures.
        CAlbumBuilder builder;
        EXPECT_EQ(builder.GetPhotoCapacity(album.string(), entry.id), 120) << entry.name;
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 5, 20}));
    EXPECT_TRUE(messages.Texts().empty());
}

} // namespace
