#pragma once

#include "templates/common/action_text.h"
#include "templates/common/photo_pages.h"
#include "templates/common/template_builder.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class CFrame;
class CInstance;
class CLayer;
class CTimeline;

// What the wizard pages (or a quick-create caller) choose for one album.
struct AlbumSettings {
    std::vector<std::string> photoPaths; // in list order; external builds replace them by the copies' names
    std::string publishFolder;
    int fullScreen = 0;
    int autoScale = 0;
    int loop = 0;
    int interval = 0; // seconds; turned into milliseconds in place by the build
    int embedded = 0; // 1: the photos become pictures inside the movie
    int showInformation = 1;
    std::vector<std::string> informationTexts; // one per photo
};

// The record a caller hands to the quick-create entry: the same fields, interval before loop.
struct QuickAlbumSettings {
    std::vector<std::string> photoPaths;
    std::string publishFolder;
    int fullScreen = 0;
    int autoScale = 0;
    int interval = 0;
    int loop = 0;
    int embedded = 0;
    int showInformation = 1;
    std::vector<std::string> informationTexts;
};

// One symbol entry of Template.xml.
struct SymbolRec {
    std::string path; // style folder + "/" + the entry's file name
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double skewX = 0, skewY = 0;
    double alpha = 0;
    double layerType = 0;
    std::string additional;
};

// The template ids' role lists (empty for an id outside 1 to 28) and groups.
const std::vector<std::string>& AlbumSymbolRoles(int templateId);
const std::vector<std::string>& AlbumActionRoles(int templateId);
const std::vector<std::string>& AlbumLayerRoles(int templateId);
bool IsPagedAlbum(int templateId);
bool HasFixedThumbnails(int templateId);
// The paged family whose page frames carry the page buttons (Up, Down) and no navigation buttons.
bool IsPageButtonAlbum(int templateId);
bool IsKnownAlbum(int templateId);

// Frame layout of an album: B photos (thumbnails) per page, P photos.
struct AlbumLayout {
    bool paged = false;
    int perPage = 1;
    int photos = 0;

    int Pages() const { return photos / perPage + (photos % perPage ? 1 : 0); }
    int LastFrame() const { return paged ? Pages() + photos + 1 : photos + 2; }
    // The first frame of page p (from 1): its page frame when paged, else its first photo frame.
    int PageStart(int page) const { return paged ? (page - 1) * (perPage + 1) + 2 : 3 + (page - 1) * perPage; }
    // The frame at which page p's clip is keyed.
    int PageClipFrame(int page) const;
    bool IsPageFrame(int f) const { return paged ? (f - 2) % (perPage + 1) == 0 : (f - 3) % perPage == 0; }
    bool IsLastOfPage(int f) const { return !paged && ((f - 3) % perPage == perPage - 1 || f == photos + 2); }
    // Main-timeline frame of photo j (from 0).
    int PhotoFrame(int j) const { return paged ? j / perPage * (perPage + 1) + j % perPage + 3 : j + 3; }
};

// Grid place of the i-th item of a page (from 1) with c columns: column (i - 1) mod c and row i / (c + 0.1).
std::pair<int, int> GridCell(int i, int columns);

// A w by h picture fitted into a W by H box; smaller pictures keep their size.
std::pair<int, int> FitIntoBox(int w, int h, int boxW, int boxH);

// Splits at the first "|": false for an empty text; without a bar the left part is empty.
bool SplitAtBar(const std::string& text, std::string& left, std::string& right);

// Five information lines: four cuts at the first "\n", then what remains.
std::vector<std::string> SplitInformation(const std::string& text);

// Builds a photo-album movie from the settings, the style's Template.xml and its symbol files.
class CAlbumBuilder : public CTemplateBuilder {
public:
    CAlbumBuilder();
    ~CAlbumBuilder() override;

    // The text of configFiles.xml's RelativePath in the album folder; empty when it cannot be read.
    static std::string ReadRelativePath(const std::string& albumFolder);
    // Stores the id, the folder and the style folder named in AlbumStyleConfig.xml (messages 18007, 18009).
    bool SelectStyle(const std::string& folder, int templateId);
    bool ReadStyleFolder(const std::string& configPath);
    // TotalPhotos of the style's Template.xml; 0 when it cannot be read.
    int GetPhotoCapacity(const std::string& folder, int templateId);
    void CopySettings(const QuickAlbumSettings& settings);
    void SetEditorFlag(uint8_t flag) { m_editorFlag = flag; }
    AlbumSettings& Settings() { return m_settings; }

    bool ReadTemplate();
    // The movie, or null after message 18011. The builder keeps owning it (TakeCreatedMovie hands it on).
    CMovieModel* BuildMovie();

    const std::string& GetStyleFolder() const { return m_styleFolder; }
    const std::vector<SymbolRec>& GetSymbols() const { return m_symbols; }
    const std::vector<std::string>& GetActionTexts() const { return m_actionTexts; }
    const std::vector<std::pair<int, int>>& GetPhotoSizes() const { return m_photoSizes; }

private:
    bool ReadMovieInfo(const pugi::xml_node& root);
    bool ReadLineStyles(const pugi::xml_node& root);
    bool ReadSymbols(const pugi::xml_node& root);
    bool ReadActions(const pugi::xml_node& root);
    bool ReadImportantParameters(const pugi::xml_node& root);

    bool Build();
    bool PrepareExternalPhotos();
    bool BuildLayer(CLayer* layer, const std::string& role);
    bool BuildActionLayer(CLayer* layer);
    bool BuildExternalPhotoFrames(CLayer* layer);
    bool BuildLabelLayer(CLayer* layer);
    bool BuildBasicFunLayer(CLayer* layer);
    bool BuildPhotoIteratorLayer(CLayer* layer);
    bool BuildPageIteratorLayer(CLayer* layer);
    bool BuildTextLayer(CLayer* layer);
    bool BuildBackgroundLayer(CLayer* layer);
    bool BuildIndexLayer(CLayer* layer);
    bool BuildViewLayer(CLayer* layer);
    bool BuildViewPaneLayer(CLayer* layer);
    bool BuildPageClipLayer(CLayer* layer);
    bool FillPageClip(CTimeline* clip, int page);
    int MakeThumbnailButton(int photo);
    bool BuildPhotoInfoLayer(CLayer* layer);
    bool FillInformationClip(int32_t clipId, const std::string& text);
    bool AppendIndexActions();

    // Placing template symbols. An import made for a "once" role is reused within one layer build.
    const SymbolRec* FindSymbol(const std::string& role) const;
    const std::string* FindAction(const std::string& role) const;
    bool ImportSymbol(const std::string& role, bool once, int32_t& kind, int32_t& id);
    CInstance* PlaceSymbol(CFrame* frame, const std::string& role, bool once, bool scale, bool name, bool alpha,
                           const std::string* script, double dx = 0, double dy = 0);
    bool PlaceMainBack(CFrame* frame);
    CInstance* AddInstance(CFrame* frame, int32_t kind, int32_t id, double x, double y);
    // Appends to the action layer's frame f, made an empty keyframe when absent.
    void AppendScript(int f, const std::string& text);

    CTimeline* m_scene = nullptr;
    CLayer* m_actionLayer = nullptr;
    std::map<std::string, std::pair<int32_t, int32_t>> m_onceImports;

    int m_symbolCount = 0;
    std::vector<SymbolRec> m_symbols;
    std::vector<std::string> m_symbolRoles;
    int m_photoCount = 0;
    std::vector<std::pair<int, int>> m_photoSizes;
    int m_pageCount = 0;
    std::vector<int32_t> m_thumbnailIds;
    int m_templateId = 0;
    std::string m_albumFolder;
    std::string m_styleFolder;
    int m_actionCount = 0;
    std::vector<std::string> m_actionTexts;
    std::vector<std::string> m_actionRoles;
    int m_layerCount = 0;
    std::vector<std::string> m_layerRoles;
    int m_lineStyleCount = 0;
    std::vector<float> m_lineWidths;
    std::vector<int> m_lineColours;
    std::vector<uint8_t> m_lineAlphas;
    std::vector<int32_t> m_lineStyleIds;
    double m_offsetX = 0.0, m_offsetY = 0.0;
    double m_viewPicX = 0.0, m_viewPicY = 0.0;
    int m_thumbHalfWidth = 0, m_thumbHalfHeight = 0;
    int m_stageHeight = 0, m_stageWidth = 0;
    float m_frameRate = 0;
    int m_viewWidth = 0, m_viewHeight = 0, m_perPage = 0;
    int m_frameCursor = 0;
    int m_paged = 0, m_known = 0, m_fixedThumbnails = 0, m_notPaged = 0;
    uint8_t m_editorFlag = 0;
    AlbumSettings m_settings;
    AlbumLayout m_layout;
};
