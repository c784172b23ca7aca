// Reads arbitrary bytes as a component file into a movie that already holds much. A load that fails leaves
// the movie exactly as it was; one that succeeds leaves a movie that holds together, whose references name
// what it holds (or nothing), and whose stored form loads back to the same bytes, also through a clone.
#include "model/tests/component_fixture.h"

#include "platform/message_sink.h"

#include <cstdlib>

namespace {

// Messages of failed loads are expected; they go nowhere.
class QuietSink : public quarnel::IMessageSink {
public:
    quarnel::MessageAnswer Show(const std::string&, const std::string&, quarnel::MessageKind,
                                quarnel::MessageButtons buttons) override {
        return quarnel::FirstButton(buttons);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietSink sink;
    static const bool installed = (quarnel::SetMessageSink(&sink), true);
    (void)installed;

    auto target = component_fixture::BuildTarget();
    GetEditorState().SetMovie(target.get());
    const movie_fixture::Bytes before = movie_fixture::StoreMovie(*target);
    int32_t kind = 0, id = 0;
    CModelFile file(target.get());
    const int loaded = file.LoadBytes(std::span<const uint8_t>(data, size), &kind, &id);
    if (GetOldFormatFlag())
        std::abort();
    if (!loaded) {
        if (movie_fixture::StoreMovie(*target) != before || target->m_pendingInstance)
            std::abort();
        GetEditorState().SetMovie(nullptr);
        return 0;
    }

    if (!movie_fixture::CheckMovieConsistency(*target).empty())
        std::abort();
    if (!component_fixture::CheckReferences(*target, true).empty())
        std::abort();
    const movie_fixture::Bytes stored = movie_fixture::StoreMovie(*target);
    if (movie_fixture::StoreMovie(*movie_fixture::LoadMovie(stored)) != stored)
        std::abort();
    if (movie_fixture::StoreMovie(*target->Clone()) != stored)
        std::abort();
    GetEditorState().SetMovie(nullptr);
    return 0;
}
