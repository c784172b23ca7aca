// The navigator plug-in loaded from its template folder, through its exports, where no window can open:
// the entries that fail before the wizard and leave no history behind, the clean-up, and the shipped folder
// as the template wizard reads it.
#include "templates/navigator/navigator_builder.h"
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
#include <set>

namespace {

namespace fs = std::filesystem;

using CreateEntry = int(CTemplateContext*);

fs::path NavigatorFolder() {
    return fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Navigator";
}

TEST(NavigatorPlugin, EntriesThatFailBeforeTheWizardLeaveTheContextWithoutAMovie) {
    TempFolderForTest root;
    // Set before the plug-in is loaded and called, so that a settings folder it made would land
    // under this temporary root, where the last check looks for it.
    ScopedEnv config{"XDG_CONFIG_HOME", (root.Path() / "config").string()};
    quarnel::RecordingMessageSink messages;
    quarnel::PluginLibrary plugin(NavigatorFolder() / "navigator.so");
    PluginCallGuard guard;
    // Ordinal 1 takes no context and is called once, ahead of the create entries.
    plugin.Entry<void()>(1)();
    const struct {
        int32_t templateId;
        size_t messages;
    } cases[] = {
        {0, 0},  // the ids start at 1: refused at once
        {-2, 0}, //
        {9, 1},  // no style for it
    };
    for (const auto& c : cases)
        for (int ordinal : {2, 5}) {
            // Ordinals 2 and 5 must treat a bad id alike, so each id goes through both, each time
            // with a fresh context and an emptied message list.
            SCOPED_TRACE(std::to_string(c.templateId) + " through " + std::to_string(ordinal));
            messages.Clear();
            CTemplateContext context(3, c.templateId, "Quarnel");
            EXPECT_EQ(plugin.Entry<CreateEntry>(ordinal)(&context), -1);
            EXPECT_EQ(messages.Texts().size(), c.messages);
            EXPECT_EQ(context.GetMovie(), nullptr);
            // Ordinal 3 returns 0 for a context that got no movie, so a caller may clean up after
            // a failed create without looking first.
            EXPECT_EQ(plugin.Entry<CreateEntry>(3)(&context), 0);
            EXPECT_EQ(context.GetMovie(), nullptr);
        }
    EXPECT_EQ(GetEditorState().GetMovie(), nullptr);
    // The folder itself must be absent, not just the history in it: a refused entry returns before
    // it creates anything there.
    EXPECT_FALSE(fs::exists(root.Path() / "config"));
}

TEST(NavigatorTemplateFolder, TheWizardFindsThePlugInAndEachLookHasItsButtonAndPreview) {
    quarnel::RecordingMessageSink messages;
    const std::optional<TemplatePageInfo> page =
        ReadTemplateFolder(NavigatorFolder(), NavigatorFolder() / "schema.xml");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Navigator");
    EXPECT_EQ(page->type, 3);
    EXPECT_EQ(page->module, "navigator.so");
    EXPECT_EQ(quarnel::DecodeImageFile(page->icon).First().Width(), 48);
    std::vector<int> ids;
    std::set<size_t> textsPerButton;
    for (const TemplateEntry& entry : page->entries) {
        SCOPED_TRACE(entry.name);
        ids.push_back(entry.id);
        // A Flash movie starts with FWS when it is uncompressed and with CWS when it is
        // zlib-compressed; a preview may be either.
        const std::string swf = quarnel::ReadWholeFile(NavigatorFolder() / entry.path);
        ASSERT_GT(swf.size(), 500u);
        EXPECT_TRUE(swf.rfind("FWS", 0) == 0 || swf.rfind("CWS", 0) == 0);
        CNavigatorBuilder builder;
        ASSERT_EQ(builder.ReadTemplate(entry.id, NavigatorFolder()), 1);
        EXPECT_TRUE(fs::is_regular_file(builder.m_symbolFile));
        EXPECT_GT(builder.m_maxTextLength, 0);
        // One button only, so the movie's text count below is the number of texts in one button
        // symbol of this look.
        builder.SetButtons({{"One", "", ""}}, CNavigatorBuilder::kVertical);
        ASSERT_NE(builder.BuildFromButtons(), nullptr);
        textsPerButton.insert(builder.GetMovie()->m_texts.size());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // A look with a label alone and one with a shadow under it.
    EXPECT_EQ(textsPerButton, (std::set<size_t>{1, 2}));
    // Google Test evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}

} // namespace
