/*
 * Lengthens the layers of a movie before it is built and names the files a test run writes.
 * PrepareBuildCopy changes the model it is given, taking sound layers to the end of their sound
 * and other layers with content to the scene's length. Both public name functions share one helper
 * and differ just in the extension.
 */
#include "editor/document/test_movie.h"

#include "editor/document/path_utils.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/timeline.h"
#include "swf/sound/sound_impl.h"

#include <cmath>

namespace {

std::string TestFileName(const std::string& documentPath, std::string_view extension) {
    if (!documentPath.empty()) {
        const std::filesystem::path project(documentPath);
        // Only the last extension is replaced: "/work/game.v2.abc" gives "/work/~game.v2.swf".
        return (project.parent_path() / ("~" + project.stem().string() + "." + std::string(extension))).string();
    }
    return MakeUniqueFileName({}, "~preview", extension).string();
}

} // namespace

void PrepareBuildCopy(CMovieModel& copy) {
    for (const auto& scene : copy.m_scenes) {
        // Taken once, before the loop lengthens any layer, so the layers share one target.
        const int n = scene->GetNeededLength(&copy);
        for (const auto& layer : scene->m_layers) {
            if (layer->m_kind == LayerKind::Effect || layer->GetEffectCount() > 0 || layer->IsEmpty())
                continue;
            if (layer->IsSoundLayer()) {
                CFrame* soundFrame = layer->GetFirstSoundFrame();
                const CSoundElement* sound = soundFrame ? copy.FindSound(soundFrame->m_sound.m_soundId) : nullptr;
                const CSoundImpl* impl = sound ? sound->GetSound() : nullptr;
                // A sound with no rate has no length in frames.
                if (!impl || impl->m_rate == 0)
                    continue;
                // Adding 0.5 before truncating rounds to the nearest frame: 44100 samples at rate
                // 22050 and 12 frames a second give 24.5, so 24.
                const double frames =
                    double(uint32_t(impl->m_sampleCount)) * copy.m_frameRate / double(uint32_t(impl->m_rate)) + 0.5;
                const int64_t length = int64_t(std::trunc(frames));
                // The sound's own frame counts as its first, hence the -1: 24 frames from frame 5
                // end at 28. The sum is 64-bit, so it is capped before narrowing to int.
                if (soundFrame == layer->GetFrame(layer->GetFrameCount()) && length > 0)
                    layer->AddFrame(int(std::min<int64_t>(soundFrame->m_frameNumber + length - 1, INT32_MAX)));
            } else if (!layer->IsActionLayer()) {
                layer->AddFrame(n);
            }
        }
    }
}

std::string GetTestMovieFileName(const std::string& documentPath) {
    return TestFileName(documentPath, "swf");
}

std::string GetTestHtmlFileName(const std::string& documentPath) {
    return TestFileName(documentPath, "html");
}
