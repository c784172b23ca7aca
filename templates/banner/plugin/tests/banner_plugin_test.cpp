// The banner plug-in loaded from its template folder, through its exports, where no window can open (this
// program has no display and no toolkit running): the entries that fail before the wizard, the clean-up,
// and the shipped folder as the template wizard and the builder read it.
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_pages.h"
#include "templates/wizard_core/template_folders.h"

#include "model/editor_state.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/plugin_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

using CreateEntry = int(CTemplateContext*);

fs::path BannerFolder() {
    return fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Banner";
}

TEST(BannerPlugin, EntriesThatFailBeforeTheWizardLeaveTheContextWithoutAMovie) {
    quarnel::RecordingMessageSink messages;
    quarnel::PluginLibrary plugin(BannerFolder() / "banner.so");
    PluginCallGuard guard;
    plugin.Entry<void()>(1)();
    const struct {
        int32_t templateId;
        std::vector<std::string> messages;
    } cases[] = {
        {-1, {}}, // at once, nothing shown
        {3, {"Load data from banner.xml failed."}},
        {0, {"Load data from banner.xml failed."}}, // looked for as nStyle0, which the list lacks
    };
    for (const auto& c : cases)
        for (int ordinal : {2, 5}) {
            SCOPED_TRACE(std::to_string(c.templateId) + " through " + std::to_string(ordinal));
            messages.Clear();
            CTemplateContext context(2, c.templateId, "Quarnel");
            EXPECT_EQ(plugin.Entry<CreateEntry>(ordinal)(&context), -1);
            EXPECT_EQ(messages.Texts(), c.messages);
            EXPECT_EQ(context.GetMovie(), nullptr);
            // The clean-up of a context without a movie does nothing.
            EXPECT_EQ(plugin.Entry<CreateEntry>(3)(&context), 0);
            EXPECT_EQ(context.GetMovie(), nullptr);
        }
    EXPECT_EQ(GetEditorState().GetMovie(), nullptr);
}

// What each shipped style offers: the wizard's pages and the layers of its banner.
struct StyleOffer {
    int textPages = 0;
    bool backgroundChoice = false;
    bool maskPair = false;
    bool action = false;
};

TEST(BannerTemplateFolder, TheWizardFindsThePlugInAndEachStyleBuildsWithItsPreview) {
    quarnel::RecordingMessageSink messages;
    const std::optional<TemplatePageInfo> page = ReadTemplateFolder(BannerFolder(), BannerFolder() / "schema.xml");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Banner");
    EXPECT_EQ(page->type, 2);
    EXPECT_EQ(page->module, "banner.so");
    EXPECT_EQ(quarnel::DecodeImageFile(page->icon).First().Width(), 48);
    std::vector<StyleOffer> offers;
    std::vector<int> ids;
    for (const TemplateEntry& entry : page->entries) {
        SCOPED_TRACE(entry.name);
        ids.push_back(entry.id);
        const std::string swf = quarnel::ReadWholeFile(BannerFolder() / entry.path);
        ASSERT_GT(swf.size(), 500u);
        EXPECT_TRUE(swf.rfind("FWS", 0) == 0 || swf.rfind("CWS", 0) == 0);

        CBannerBuilder builder;
        ASSERT_EQ(builder.LoadTemplate(entry.id, BannerFolder()), 1);
        // The background page starts with back.jpg, which is the style's own picture.
        EXPECT_EQ(builder.m_settings.backgroundFileName, "back.jpg");
        EXPECT_TRUE(fs::is_regular_file(builder.m_settings.backgroundPath));
        StyleOffer offer;
        offer.textPages = TextPageCount(builder.m_settings.textCount);
        offer.backgroundChoice = ShowsBackgroundChoice(entry.id);
        offer.action = builder.m_settings.actionFlag;
        builder.m_settings.backgroundPosition = "Center";
        ASSERT_EQ(builder.BuildMovie(), 1);
        const auto& layers = builder.GetMovie()->m_scenes.front()->m_layers;
        for (size_t k = 0; k + 1 < layers.size(); ++k)
            offer.maskPair = offer.maskPair ||
                             (layers[k]->m_kind == LayerKind::Mask && layers[k + 1]->m_kind == LayerKind::Masked);
        offers.push_back(offer);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    // Between them: a style with the background choice and one with its own, one text and three, a mask
    // over a masked layer, and a script of the style's own.
    auto any = [&](auto test) { return std::any_of(offers.begin(), offers.end(), test); };
    EXPECT_TRUE(any([](const StyleOffer& o) { return o.backgroundChoice; }));
    EXPECT_TRUE(any([](const StyleOffer& o) { return !o.backgroundChoice; }));
    EXPECT_TRUE(any([](const StyleOffer& o) { return o.textPages == 1; }));
    EXPECT_TRUE(any([](const StyleOffer& o) { return o.textPages == 3; }));
    EXPECT_TRUE(any([](const StyleOffer& o) { return o.maskPair; }));
    EXPECT_TRUE(any([](const StyleOffer& o) { return o.action; }));
}

} // namespace
