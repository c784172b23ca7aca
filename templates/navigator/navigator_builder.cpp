// The navigation menu: one scene, one layer per button, each with a copy of the style's button symbol.
#include "templates/navigator/navigator_builder.h"
#include "templates/navigator/navigator_strings.h"

#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"
#include "templates/common/action_text.h"
#include "templates/common/text_limits.h"

#include <utility>

namespace Text = NavigatorStrings;

namespace {

// When the number cannot be formatted in, the unformatted pattern serves as the name.
std::string LayerName(int32_t number) {
    return FormatActionText(Text::kLayerName, {int(number)}).value_or(Text::kLayerName);
}

} // namespace

CNavigatorBuilder::CNavigatorBuilder() : CTemplateBuilder(nullptr) {}

CNavigatorBuilder::~CNavigatorBuilder() = default;

// Replaces the previous rows and restarts the countdown that PlaceButton and PositionButton work
// through. The three lists stay parallel: one index is one row in each of them.
void CNavigatorBuilder::SetButtons(std::vector<NavigatorButton> buttons, int32_t layout) {
    m_count = int32_t(buttons.size());
    m_remaining = m_count;
    // Half the number of steps between the first and last button: 1.0 for three buttons, 1.5 for
    // four. PositionButton lowers it by 1 per button, so the offsets lie evenly around the centre.
    m_positionFactor = (m_count - 1) * 0.5;
    m_layout = layout;
    m_texts.clear();
    m_links.clear();
    m_targets.clear();
    for (NavigatorButton& button : buttons) {
        m_texts.push_back(std::move(button.text));
        m_links.push_back(std::move(button.link));
        m_targets.push_back(std::move(button.target));
    }
}

// Returns null without a movie or rows. The pointer returned is the builder's own m_movie; the
// preview program takes the movie over with TakeCreatedMovie. The labels come last because the
// text elements they change arrive with the symbols that BuildScene imports.
CMovieModel* CNavigatorBuilder::BuildFromButtons() {
    if (!m_movie || m_count < 1)
        return nullptr;
    m_movie->m_frameRate = float(m_frameRate);
    SetStageSize(m_layout);
    BuildScene();
    SyncAllSymbolNames();
    SetButtonTexts(m_texts);
    return m_movie;
}

// Three horizontal buttons 120 wide, 10 apart, with side margins of 5 need 3 × 120 + 2 × 10 + 5 +
// 5 = 390. Any other layout value leaves the stage as it was.
void CNavigatorBuilder::SetStageSize(int32_t layout) {
    const int32_t n = m_count;
    if (layout == kHorizontal) {
        m_movie->m_stageWidth = n * m_buttonWidth + (n - 1) * m_xDistance + m_leftMargin + m_rightMargin;
        m_movie->m_stageHeight = m_buttonHeight + m_topMargin + m_bottomMargin;
    } else if (layout == kVertical) {
        m_movie->m_stageWidth = m_buttonWidth + m_leftMargin + m_rightMargin;
        m_movie->m_stageHeight = n * m_buttonHeight + (n - 1) * m_yDistance + m_topMargin + m_bottomMargin;
    }
}

// Uses the movie's first scene and makes one only when there is none. The second test covers the
// case that creating it failed.
void CNavigatorBuilder::BuildScene() {
    if (m_movie->m_scenes.empty())
        m_movie->CreateTimeline(TimelineKind::Scene, Text::kSceneName);
    if (m_movie->m_scenes.empty())
        return;
    CTimeline* scene = m_movie->m_scenes.front().get();
    m_movie->SetCurrentTimelineRef(scene);
    scene->m_name = Text::kSceneName;
    ++m_sceneCounter;
    m_movie->m_sceneCounter = m_sceneCounter;
    m_movie->m_currentTimelineId = scene->m_id;
    BuildLayers(*scene);
}

// The scene's first layer is reused for the first button, and the others are appended behind it.
// Buttons are placed in row order, which the countdown in PlaceButton relies on.
void CNavigatorBuilder::BuildLayers(CTimeline& scene) {
    if (scene.m_layers.empty())
        scene.CreateLayer("", 0, false);
    if (scene.m_layers.empty())
        return;
    CLayer* first = scene.m_layers.front().get();
    if (first->m_frames.empty())
        first->InsertKeyframe(1, 1);
    // With ids 1 to n the names run from n on the first layer down to 1 on the last.
    first->m_name = LayerName(m_count - first->m_id + 1);
    first->m_position = first->m_id;
    scene.m_currentLayer = first;
    scene.m_currentLayerId = first->m_id;
    first->m_currentFrame = first->GetFrame(1);
    PlaceButton(first, first->GetFrame(1));
    // Starts at 1 because the first layer already has its button.
    for (int32_t k = 1; k < m_count; ++k) {
        auto owned = std::make_unique<CLayer>();
        owned->m_id = scene.m_nextLayerId++;
        owned->m_position = owned->m_id;
        owned->m_timelineId = scene.m_id;
        owned->m_ownerId = m_movie->m_scenes.front()->m_id;
        owned->m_kind = LayerKind::Normal;
        owned->m_name = LayerName(m_count - owned->m_id + 1);
        // Ownership moves to the scene here, so from now on the layer is reached through the
        // returned pointer.
        CLayer* layer = scene.InsertLayerAt(scene.m_layers.size(), std::move(owned));
        if (layer->m_frames.empty())
            layer->InsertKeyframe(1, 1);
        PlaceButton(layer, layer->GetFrame(1));
    }
}

void CNavigatorBuilder::PlaceButton(CLayer*, CFrame* frame) {
    // The symbol is imported once per button, so that each button has texts of its own. After a failed
    // import (its message shown) no button gets an instance: an instance without an element would stay
    // as an empty placement.
    if (!frame || m_importFailed || m_remaining <= 0)
        return;
    int32_t kind = 0, id = 0;
    // The import fills in kind and id, which the instance below uses to refer to the imported
    // symbol.
    if (m_symbolFile.empty() || m_movie->ImportFile(m_symbolFile.string(), &kind, &id) != 1) {
        m_importFailed = true;
        return;
    }
    auto owned = std::make_unique<CInstance>();
    owned->m_refs.emplace_back(kind, id);
    CInstance* instance = frame->AddInstance(std::move(owned), *m_movie);
    instance->m_libraryName = FindLibraryItemName(id, kind);
    // The countdown is lowered after this call, since PositionButton does nothing once m_remaining
    // is 0. With three buttons the indexes passed are 2, 1 and 0.
    SetupButton(instance, m_remaining - 1);
    --m_remaining;
}

std::string CNavigatorBuilder::FindLibraryItemName(int32_t elementId, int32_t kindIndex) const {
    return GetLibraryItemName(elementId, kindIndex);
}

// Turns the countdown index back into a row: with three buttons, index 2 gives 3 - 2 - 1 = 0, the
// first row. An index outside the list leaves the instance without script or position.
void CNavigatorBuilder::SetupButton(CInstance* instance, int32_t index) {
    const int32_t i = m_count - index - 1;
    if (i < 0 || i >= int32_t(m_links.size()))
        return;
    SetButtonScript(instance, m_links[size_t(i)], m_targets[size_t(i)]);
    PositionButton(instance);
}

void CNavigatorBuilder::SetButtonScript(CInstance* instance, const std::string& link,
                                        const std::string& target) const {
    // Typed texts go into the script as string literals, never as code.
    const std::string call = "_root.getURL(\"" + EscapeStringLiteral(TrimBlanks(link)) + "\", \"" +
                             EscapeStringLiteral(TrimBlanks(target)) + "\");";
    // Both forms hold the same call and differ only in their line breaks and tabs.
    instance->m_instanceScript = m_editorFlag ? "on(release){" + call + "}" : "on(release)\n{\n\t" + call + "\n}";
}

// Adds to the position the instance already has. It must run once per button and in row order,
// because each call with several buttons moves m_positionFactor on by one step.
void CNavigatorBuilder::PositionButton(CInstance* instance) {
    // Unequal margins move the buttons towards the smaller one. The margins are integers, so the
    // half is cut: right 10 and left 5 give 5 / 2 = 2, hence 1998.
    const double centreX = 2000 - (m_rightMargin - m_leftMargin) / 2;
    const double centreY = 2000 - (m_bottomMargin - m_topMargin) / 2;
    if (m_count == 1) {
        instance->m_positionX += centreX;
        instance->m_positionY += centreY;
        return;
    }
    if (m_count <= 1 || m_remaining <= 0)
        return;
    instance->m_positionX += centreX;
    instance->m_positionY += centreY;
    // With three buttons 120 wide and 10 apart, the factors 1, 0 and -1 give offsets of -130, 0
    // and +130: the first row is leftmost, or topmost in a column.
    if (m_layout == kHorizontal)
        instance->m_positionX -= (m_xDistance + m_buttonWidth) * m_positionFactor;
    else if (m_layout == kVertical)
        instance->m_positionY -= (m_yDistance + m_buttonHeight) * m_positionFactor;
    m_positionFactor -= 1.0;
}

// Hands the movie's text elements out to the rows in list order, an equal number to each. This
// relies on every button's copy of the symbol having brought in the same number of texts, one copy
// after the other.
void CNavigatorBuilder::SetButtonTexts(const std::vector<std::string>& texts) {
    const auto& elements = m_movie->m_texts;
    if (elements.empty() || m_count < 1)
        return;
    // The first text's box, read before anything changes, is used for every label.
    const CTextElement& box = *elements.front();
    const int32_t left = box.m_left, top = box.m_top;
    const int32_t width = box.m_right - box.m_left, height = box.m_bottom - box.m_top;
    // Six texts for three buttons make two each, so elements 0 and 1 take the first row's label.
    // The division drops a remainder, and those last elements keep their text.
    m_textsPerButton = int32_t(elements.size()) / m_count;
    size_t next = 0;
    for (int32_t i = 0; i < m_count && size_t(i) < texts.size(); ++i) {
        for (int32_t k = 0; k < m_textsPerButton; ++k) {
            // The index moves on even when the text is skipped below, so the following texts still
            // meet their own rows.
            CTextElement& text = *elements[next++];
            // A text without runs has no format to keep.
            if (text.m_runs.empty())
                continue;
            const CTextRun& firstRun = *text.m_runs.front();
            // The format is copied out first, because SetPlainText replaces the runs and firstRun
            // must not be used after it.
            const int32_t weight = firstRun.m_fontWeight, colour = firstRun.m_colour, size = firstRun.m_fontSize;
            const uint8_t italic = firstRun.m_italic;
            text.SetPlainText(texts[size_t(i)], m_textFont, size, left, top, width, height);
            // New runs are regular: with the kept format their glyphs are built again and laid out with
            // their own advances.
            for (const auto& run : text.m_runs) {
                run->m_alignment = 2;
                run->m_fontWeight = weight;
                run->m_italic = italic;
                run->m_colour = colour;
                run->BuildGlyphs();
            }
            text.LayoutRuns(left, top, width, height);
        }
    }
}
