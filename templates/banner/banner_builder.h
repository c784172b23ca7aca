#pragma once

#include "templates/common/template_builder.h"

#include <pugixml.hpp>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBitmapElement;
class CLayer;
class CShapeElement;

// One symbol of a style's SymbolList, with the defaults it keeps for what the style leaves out.
struct BannerSymbol {
    std::filesystem::path path; // empty without a Name
    std::string instanceName;
    std::string script;
    int32_t layerKind = 0;
    std::array<double, 4> transform{2000.0, 2000.0, 1.0, 1.0}; // x, y (template pixels), x scale, y scale
    // switch, alpha, red, green, blue multipliers (percent), alpha, red, green, blue offsets
    std::array<int32_t, 9> colour{0, 100, 100, 100, 100, 0, 0, 0, 0};
};

// What a style and the wizard settle before the banner is built.
struct BannerSettings {
    static constexpr int kTexts = 5;
    // A text without MaxNum has no limit.
    static constexpr int32_t kNoLimit = INT32_MAX;

    int32_t templateId = 0;
    std::filesystem::path pluginFolder;
    std::filesystem::path styleFolder;
    std::string backgroundPath;
    std::string backgroundPosition; // "Center", "Stretch" or "Tiled"
    std::string backgroundFileName;
    std::filesystem::path urlFilePath;
    std::array<std::string, kTexts> texts;
    std::array<int32_t, kTexts> textLimits{kNoLimit, kNoLimit, kNoLimit, kNoLimit, kNoLimit};
    std::array<std::string, kTexts> fonts;
    int32_t textCount = 0;
    int32_t height = 0, width = 0;
    int32_t templateHeight = 0, templateWidth = 0;
    float frameRate = 0.0f;
    int32_t framesPerLayer = 0;
    std::string url;
    bool urlFlag = false;
    std::string target = "_self";
    bool actionFlag = false;
    std::string actionText;
    bool backgroundFlag = true;
    bool backgroundPass = false;
    bool editorFlag = false;
};

// Builds a banner movie from a style folder: reads the style list (Banner.xml) and the style's Config.xml,
// keeps the user's answers and makes one scene with an action layer, a layer per symbol and a clickable
// background.
class CBannerBuilder : public CTemplateBuilder {
public:
    CBannerBuilder();
    ~CBannerBuilder() override;

    void SetEditorFlag(uint8_t flag) { m_settings.editorFlag = flag != 0; }

    // Reading a style (1 on success; the messages are shown).
    int LoadTemplate(int32_t templateId, const std::filesystem::path& pluginFolder);
    int ReadStyleFolder(const pugi::xml_document& document, int32_t templateId);
    int ReadConfig(const pugi::xml_document& document);
    void ReadFileElement(const pugi::xml_node& element);
    void ReadMovieElement(const pugi::xml_node& element);
    void ReadFrameElement(const pugi::xml_node& element);
    void ReadTextList(const pugi::xml_node& element);
    // Symbol n (from 0) of the SymbolList into the record, which keeps its defaults for what is missing.
    void ReadSymbol(int n, BannerSymbol& symbol) const;
    int SymbolCount() const { return int(m_symbols.size()); }

    static void ParseTransform(std::string_view text, std::array<double, 4>& values);
    static void ParseColorTransform(std::string_view text, std::array<int32_t, 9>& values);

    // The URLs stored before, in order; empty when the file is missing or unreadable.
    static std::vector<std::string> ReadUrls(const std::filesystem::path& path);
    // Creates the URL file with its empty list when it does not exist.
    static void EnsureUrlFile(const std::filesystem::path& path);
    // Appends one item under a URLList root; false without that root.
    static bool AppendUrl(pugi::xml_document& document, const std::string& url);
    // EnsureUrlFile, load, AppendUrl and save; false when any step fails.
    static bool StoreUrl(const std::filesystem::path& path, const std::string& url);

    // The wizard over the settings: 1 when it ended with Finish and the answers were copied back, 0 when
    // it was cancelled. Its windows are the plug-in's, which defines it.
    int RunWizard();

    // Building (1 when the movie is complete).
    int BuildMovie();
    int BuildLayers();
    int FillLayer(CLayer* layer, int32_t layerId, const BannerSymbol* symbol);
    int PlaceItem(CLayer* layer, const BannerSymbol* symbol);
    static void NameLayers(const std::vector<CLayer*>& layers, int n);
    CBitmapElement* AddBackgroundPicture(const std::string& path, const std::string& name);
    CShapeElement* AddTiledShape(const CBitmapElement* picture);
    int ReplaceTexts();

    BannerSettings m_settings;

private:
    // The SymbolList's children, kept from reading Config.xml until the layers are built.
    std::unique_ptr<pugi::xml_document> m_config;
    std::vector<pugi::xml_node> m_symbols;
};

// Loads an XML file; after a message naming the fault, nothing.
std::unique_ptr<pugi::xml_document> LoadXmlDocument(const std::filesystem::path& path);
