#pragma once

#include "templates/common/template_builder.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CFrame;
class CInstance;
class CLayer;
class CTimeline;

// One row of the button list: the label, the address its script opens and the browser window.
struct NavigatorButton {
    std::string text, link, target;
    bool operator==(const NavigatorButton&) const = default;
};

// Builds a navigation menu: a row or a column of buttons, each a copy of the style's button symbol on a
// layer of its own, labelled with its text and opening its link, on a stage just large enough for them
// and the style's margins.
class CNavigatorBuilder : public CTemplateBuilder {
public:
    static constexpr int32_t kHorizontal = 0, kVertical = 1;

    CNavigatorBuilder();
    ~CNavigatorBuilder() override;

    void SetEditorFlag(uint8_t flag) { m_editorFlag = flag != 0; }

    // Reading a style (1 when both files were loaded; the messages are shown).
    int ReadTemplate(int32_t templateId, const std::filesystem::path& pluginFolder);
    // The text of the root's first child named nStyle<id> exactly; empty when there is none.
    static std::string FindStyleName(const pugi::xml_node& root, int32_t templateId);
    void ReadConfig(const pugi::xml_node& root, const std::filesystem::path& styleFolder);

    // The wizard over the button list: 1 when it ended with Finish and the rows and the layout were taken,
    // 0 when it was cancelled. Its windows are the plug-in's, which defines it and BuildMovie.
    int RunWizard();
    // The wizard, then the movie from its rows; null when the wizard was cancelled.
    CMovieModel* BuildMovie();

    // The rows (at least one) and the layout the wizard settled.
    void SetButtons(std::vector<NavigatorButton> buttons, int32_t layout);
    // The movie from the rows: frame rate, stage, scene, layers, buttons, names and labels.
    CMovieModel* BuildFromButtons();
    void SetStageSize(int32_t layout);
    void BuildScene();
    void BuildLayers(CTimeline& scene);
    void PlaceButton(CLayer* layer, CFrame* frame);
    void SetupButton(CInstance* instance, int32_t index);
    void SetButtonScript(CInstance* instance, const std::string& link, const std::string& target) const;
    void PositionButton(CInstance* instance);
    std::string FindLibraryItemName(int32_t elementId, int32_t kindIndex) const;
    void SetButtonTexts(const std::vector<std::string>& texts);

    // The style's settings.
    std::filesystem::path m_symbolFile;
    double m_zoomRate = 0.0;
    double m_frameRate = 0.0;
    int32_t m_buttonHeight = 0, m_buttonWidth = 0;
    int32_t m_xDistance = 0, m_yDistance = 0;
    int32_t m_leftMargin = 0, m_rightMargin = 0, m_topMargin = 0, m_bottomMargin = 0;
    int32_t m_maxTextLength = 0;
    std::string m_textFont;

    // The button list and the build's progress.
    int32_t m_count = 0;
    int32_t m_remaining = 0;
    double m_positionFactor = 0.0;
    int32_t m_textsPerButton = 0;
    int32_t m_layout = -1;
    int32_t m_sceneCounter = 0;
    std::vector<std::string> m_texts, m_links, m_targets;
    bool m_editorFlag = false;

private:
    bool m_importFailed = false;
};
