// The album movie: the order of the build, the scene, and the layers that place template symbols.
#include "templates/album/album_builder.h"
#include "templates/album/album_frames.h"
#include "templates/album/album_strings.h"

#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/message_sink.h"
#include "platform/numbers.h"

#include <cmath>

// Assembles the album movie from a style template. Build reads the template, trims the role lists,
// prepares line styles, photos, layout and scene, then runs one builder for each numbered layer
// and ends with the index actions and symbol names. The builders find symbols and scripts by role,
// place them through PlaceSymbol and take their frame numbers from the photo count and m_layout,
// which must therefore be set first. Main timeline scripts gather on m_actionLayer, whichever
// layer is being built. A false from a builder ends the build, and BuildMovie turns it into a
// message and null.
std::vector<int> SplitFields(const std::string& text) {
    std::vector<int> fields;
    std::string rest = text, left, right;
    while (SplitAtBar(rest, left, right)) {
        // Without a bar SplitAtBar leaves the text on the right, so the last field is read from
        // there. "60|45|3" gives 60, 45 and 3; "60|" gives just 60, because SplitAtBar returns
        // false for the empty rest.
        const bool last = rest.find('|') == std::string::npos;
        fields.push_back(int(quarnel::LeadingInteger(last ? right : left)));
        if (last)
            break;
        rest = right;
    }
    return fields;
}

CFrame* EmptyKeyframe(CLayer* layer, int f) {
    layer->InsertKeyframe(f, 1);
    return layer->GetFrame(f);
}

CFrame* KeepKeyframe(CLayer* layer, int f) {
    if (!layer->GetFrame(f))
        layer->AddFrame(f);
    CFrame* frame = layer->GetFrame(f);
    // The frame is marked in place, since EmptyKeyframe would blank it. Numbering and spans are
    // then brought up to date because a new keyframe splits the span it lay in.
    if (frame && !frame->IsKeyframe()) {
        frame->m_keyWord = 1;
        frame->m_changed = 1;
        layer->RenumberFrames();
        layer->RefreshSpans();
    }
    return frame;
}

void EnsureFrame(CLayer* layer, int f) {
    if (!layer->GetFrame(f))
        layer->AddFrame(f);
}

CAlbumBuilder::CAlbumBuilder() : CTemplateBuilder(nullptr) {}

CAlbumBuilder::~CAlbumBuilder() = default;

CMovieModel* CAlbumBuilder::BuildMovie() {
    if (!Build()) {
        quarnel::ShowMessage(AlbumStrings::kCreateFailed, quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok,
                             AlbumStrings::kCaption);
        return nullptr;
    }
    return m_movie;
}

// Pairs role n with record n by position, so both lists must keep the same order. The first match
// wins, and a role beyond the shorter list counts as missing.
const SymbolRec* CAlbumBuilder::FindSymbol(const std::string& role) const {
    for (size_t n = 0; n < m_symbolRoles.size() && n < m_symbols.size(); ++n)
        if (m_symbolRoles[n] == role)
            return &m_symbols[n];
    return nullptr;
}

const std::string* CAlbumBuilder::FindAction(const std::string& role) const {
    for (size_t n = 0; n < m_actionRoles.size() && n < m_actionTexts.size(); ++n)
        if (m_actionRoles[n] == role)
            return &m_actionTexts[n];
    return nullptr;
}

bool CAlbumBuilder::Build() {
    if (!m_movie || !ReadTemplate())
        return false;
    m_paged = IsPagedAlbum(m_templateId);
    m_known = IsKnownAlbum(m_templateId);
    m_fixedThumbnails = HasFixedThumbnails(m_templateId);
    m_notPaged = !m_paged;
    // Takes the first count names, or the whole list when it is shorter: 12 roles and a count of 8
    // leave the first 8.
    auto front = [](const std::vector<std::string>& list, int count) {
        return std::vector<std::string>(list.begin(), list.begin() + std::min<size_t>(size_t(count), list.size()));
    };
    m_symbolRoles = front(AlbumSymbolRoles(m_templateId), m_symbolCount);
    m_actionRoles = front(AlbumActionRoles(m_templateId), m_actionCount);
    m_layerRoles = front(AlbumLayerRoles(m_templateId), m_layerCount);

    m_movie->m_name = "Movie 1";
    m_movie->m_stageWidth = m_stageWidth;
    m_movie->m_stageHeight = m_stageHeight;
    m_movie->m_frameRate = m_frameRate;

    for (int n = 0; n < m_lineStyleCount; ++n)
        m_lineStyleIds.push_back(
            m_movie->m_lineStyles.AddLineStyle(m_lineWidths[size_t(n)], uint32_t(m_lineColours[size_t(n)]),
                                               m_lineAlphas[size_t(n)]));
    // BuildViewLayer reads entry 0 for the large picture and entry 1 for the thumbnail, so the
    // list is filled up with id 0 to at least two entries.
    while (m_lineStyleIds.size() < 2)
        m_lineStyleIds.push_back(0);

    m_photoCount = int(m_settings.photoPaths.size());
    // This must run before the layers are built: it replaces the photo paths by the names of the
    // copies and records the sizes that BuildViewPaneLayer reads.
    if (!m_settings.embedded && !PrepareExternalPhotos())
        return false;
    // With 10 photos and 4 a page there are 3 pages. A paged album then ends at frame 3 + 10 + 1 =
    // 14, as each page has a frame of its own, and an unpaged one at 12. Pages divides by
    // m_perPage, which must not be 0.
    m_layout = AlbumLayout{m_paged != 0, m_perPage, m_photoCount};
    m_pageCount = m_layout.Pages();
    m_thumbnailIds.assign(size_t(m_photoCount), 0);

    if (m_movie->m_scenes.empty() && !m_movie->CreateScene("Scene 1"))
        return false;
    m_scene = m_movie->m_scenes.front().get();
    m_scene->m_name = "Scene 1";
    for (int n = int(m_scene->m_layers.size()) + 1; n <= m_layerCount; ++n)
        if (!m_scene->CreateLayer("", n, false))
            return false;
    m_scene->SetCurrentLayerById(1);
    int number = m_layerCount;
    for (const auto& layer : m_scene->m_layers)
        layer->m_name = "Layer " + std::to_string(number--);
    m_actionLayer = m_scene->m_layers.front().get();

    for (int n = 1; n <= m_layerCount; ++n) {
        CLayer* layer = m_scene->FindLayer(n);
        m_onceImports.clear();
        // Layer n takes entry n - 1 of the role list, so that list also sets the order of
        // building. In an embedded album ViewLayer must come before PageMCLayer, whose buttons use
        // the thumbnail shapes made by ViewLayer.
        if (!BuildLayer(layer, m_layerRoles[size_t(n - 1)]))
            return false;
        if (layer)
            layer->RefreshSpans();
    }
    if (!AppendIndexActions())
        return false;
    // Builders that run after the action layer's own turn, such as BuildPhotoIteratorLayer, append
    // scripts to it and can add keyframes, so its spans are refreshed once more.
    m_actionLayer->RefreshSpans();
    return SyncAllSymbolNames();
}

// Finds the role in a table and calls the matching member function. An unlisted role, or one whose
// condition does not hold, counts as success and leaves the layer as it is; a missing layer is an
// error only when there is something to build.
bool CAlbumBuilder::BuildLayer(CLayer* layer, const std::string& role) {
    using Builder = bool (CAlbumBuilder::*)(CLayer*);
    struct Row {
        const char* role;
        int condition; // 0 always, 1 external photos, 2 show information, 3 embedded photos
        Builder build;
    };
    static const Row rows[] = {
        {"ActionLayer", 0, &CAlbumBuilder::BuildActionLayer},
        {"LabelLayer", 0, &CAlbumBuilder::BuildLabelLayer},
        {"BasicFunLayer", 0, &CAlbumBuilder::BuildBasicFunLayer},
        {"PhotoIteratorLayer", 0, &CAlbumBuilder::BuildPhotoIteratorLayer},
        {"PageMCLayer", 0, &CAlbumBuilder::BuildPageClipLayer},
        {"PageIteratorLayer", 0, &CAlbumBuilder::BuildPageIteratorLayer},
        {"TextLayer", 0, &CAlbumBuilder::BuildTextLayer},
        {"BkGndLayer", 0, &CAlbumBuilder::BuildBackgroundLayer},
        {"IndexLayer", 0, &CAlbumBuilder::BuildIndexLayer},
        {"ViewPaneLayer", 1, &CAlbumBuilder::BuildViewPaneLayer},
        {"PhotoInfoLayer", 2, &CAlbumBuilder::BuildPhotoInfoLayer},
        {"ViewLayer", 3, &CAlbumBuilder::BuildViewLayer},
    };
    for (const Row& row : rows) {
        if (role != row.role)
            continue;
        const bool applies = row.condition == 0 || (row.condition == 1 && !m_settings.embedded) ||
                             (row.condition == 2 && m_settings.showInformation) ||
                             (row.condition == 3 && m_settings.embedded);
        if (!applies)
            return true;
        return layer && (this->*row.build)(layer);
    }
    return true;
}

// ---- Placing symbols ----

bool CAlbumBuilder::ImportSymbol(const std::string& role, bool once, int32_t& kind, int32_t& id) {
    const SymbolRec* rec = FindSymbol(role);
    if (!rec)
        return false;
    // A button placed on 20 frames with this flag is imported on the first call and gets the same
    // kind and id on the other 19. Without the flag each call imports the file again.
    if (once) {
        auto it = m_onceImports.find(role);
        if (it != m_onceImports.end()) {
            kind = it->second.first;
            id = it->second.second;
            return true;
        }
    }
    kind = 0;
    id = 0;
    if (!m_movie->ImportFile(rec->path, &kind, &id))
        return false;
    if (once)
        m_onceImports[role] = {kind, id};
    return true;
}

CInstance* CAlbumBuilder::AddInstance(CFrame* frame, int32_t kind, int32_t id, double x, double y) {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(kind, id);
    instance->m_positionX = x;
    instance->m_positionY = y;
    return frame->AddInstance(std::move(instance), *m_movie);
}

// Imports a role's symbol and places it at the record's position plus the album offset and dx, dy.
// The name flag takes the additional text as instance name, so it must stay off for roles that
// keep other data there, such as the grid of PhotoIterator or the colour values of MainBack. A
// missing frame, role or file gives null.
CInstance* CAlbumBuilder::PlaceSymbol(CFrame* frame, const std::string& role, bool once, bool scale, bool name,
                                      bool alpha, const std::string* script, double dx, double dy) {
    const SymbolRec* rec = FindSymbol(role);
    int32_t kind = 0, id = 0;
    if (!frame || !rec || !ImportSymbol(role, once, kind, id))
        return nullptr;
    CInstance* instance = AddInstance(frame, kind, id, rec->x + m_offsetX + dx, rec->y + m_offsetY + dy);
    if (scale) {
        instance->m_scaleX = rec->scaleX;
        instance->m_scaleY = rec->scaleY;
    }
    if (name)
        instance->SetInstanceName(rec->additional);
    if (alpha) {
        instance->m_colourOn = 1;
        instance->m_colour.Edit().m_alphaMultiply = int32_t(rec->alpha);
        instance->m_colour.Edit().m_alphaAdd = 0;
    }
    if (script)
        instance->m_instanceScript = *script;
    return instance;
}

bool CAlbumBuilder::PlaceMainBack(CFrame* frame) {
    CInstance* instance = PlaceSymbol(frame, "MainBack", false, false, false, false, nullptr);
    if (!instance)
        return false;
    const std::string& additional = FindSymbol("MainBack")->additional;
    if (additional.empty())
        return true;
    // Seven values before the rest; the rest is the alpha add, optionally followed by an instance name.
    int32_t values[7];
    std::string rest = additional, left, right;
    for (int32_t& value : values) {
        // The bar is tested first because SplitAtBar also succeeds without one; each of the seven
        // values must be followed by a bar. In "100|0|100|0|100|0|80|0|back" the alpha multiplier
        // is 80, the alpha add 0 and the instance name "back".
        if (rest.find('|') == std::string::npos || !SplitAtBar(rest, left, right))
            return false;
        value = int32_t(quarnel::LeadingInteger(left));
        rest = right;
    }
    instance->m_colourOn = 1;
    instance->m_colour.Edit().m_redMultiply = values[0];
    instance->m_colour.Edit().m_redAdd = values[1];
    instance->m_colour.Edit().m_greenMultiply = values[2];
    instance->m_colour.Edit().m_greenAdd = values[3];
    instance->m_colour.Edit().m_blueMultiply = values[4];
    instance->m_colour.Edit().m_blueAdd = values[5];
    instance->m_colour.Edit().m_alphaMultiply = values[6];
    if (rest.find('|') != std::string::npos && SplitAtBar(rest, left, right)) {
        instance->m_colour.Edit().m_alphaAdd = int32_t(quarnel::LeadingInteger(left));
        instance->SetInstanceName(right);
    } else {
        instance->m_colour.Edit().m_alphaAdd = int32_t(quarnel::LeadingInteger(rest));
    }
    return true;
}

// ---- Layers of template symbols ----

bool CAlbumBuilder::BuildLabelLayer(CLayer* layer) {
    const int last = m_layout.LastFrame();
    for (int page = 1; page <= m_pageCount; ++page) {
        // With 4 photos a page, page1, page2 and page3 fall on frames 2, 7 and 12 in a paged album
        // and on 3, 7 and 11 in an unpaged one.
        const int f = m_layout.PageStart(page);
        if (f > last)
            break;
        EmptyKeyframe(layer, f)->m_label = "page" + std::to_string(page);
    }
    return true;
}

bool CAlbumBuilder::BuildBasicFunLayer(CLayer* layer) {
    const std::string* left = FindAction("Left");
    const std::string* right = FindAction("Right");
    if (!left || !right)
        return false;
    // Template 20 gets Left and Right without scripts, yet both action texts must still be found
    // or the layer fails.
    const bool scripted = m_templateId != 20;
    auto placeButtons = [&](CFrame* frame, bool withAuto) {
        return PlaceSymbol(frame, "Left", true, true, true, true, scripted ? left : nullptr) &&
               PlaceSymbol(frame, "Right", true, true, true, true, scripted ? right : nullptr) &&
               (!withAuto || PlaceSymbol(frame, "Auto", true, true, true, true, nullptr));
    };
    const int last = m_layout.LastFrame();
    if (!m_paged) {
        if (!placeButtons(KeepKeyframe(layer, 1), m_templateId != 20))
            return false;
        EnsureFrame(layer, last);
        return true;
    }
    const bool family4 = IsPageButtonAlbum(m_templateId);
    const bool family5 = !family4;
    for (int f = 2; f <= last; ++f) {
        // With 4 photos a page the page frames are 2, 7 and 12. Page-button albums skip frame 2
        // and get a blank keyframe at 7 and 12, while the other paged albums show Left and Right
        // there without Auto. Photo frames carry all three buttons in both groups.
        const bool pageFrame = m_layout.IsPageFrame(f);
        if (family4 && f == 2)
            continue;
        CFrame* frame = EmptyKeyframe(layer, f);
        if (family4 && pageFrame)
            continue;
        if (!placeButtons(frame, !(family5 && pageFrame)))
            return false;
    }
    return true;
}

bool CAlbumBuilder::BuildPhotoIteratorLayer(CLayer* layer) {
    const SymbolRec* rec = FindSymbol("PhotoIterator");
    if (m_photoCount == 0)
        return true;
    if (!rec)
        return false;
    const std::vector<int> grid = SplitFields(rec->additional);
    const int dx = grid.size() > 0 ? grid[0] : 0, dy = grid.size() > 1 ? grid[1] : 0;
    const int columns = grid.size() > 2 ? grid[2] : 1;
    for (int k = 1; k <= m_photoCount; ++k) {
        const int f = k + 2;
        // The photo's place on its page, from 1 to m_perPage: with 4 a page, photo 4 leaves
        // remainder 0 and becomes 4, and photo 5 gives 1.
        int i = (f - 2) % m_perPage;
        if (i == 0)
            i = m_perPage;
        double ox = 0, oy = 0;
        if (!m_paged) {
            // The grid text holds the x step, the y step and the column count. With "60|45|3" item
            // 4 lies in column 0, row 1, and moves by 0 and 45.
            const auto [column, row] = GridCell(i, columns);
            ox = double(column) * dx;
            oy = double(row) * dy;
        }
        CInstance* marker = PlaceSymbol(EmptyKeyframe(layer, f), "PhotoIterator", true, false, false, false, nullptr, ox, oy);
        if (!marker)
            return false;
        // The script appended below addresses the marker by this name, so the two must change
        // together.
        marker->SetInstanceName("move");
        AppendScript(f, "\nmove.gotoAndPlay(1);\n");
    }
    return true;
}

bool CAlbumBuilder::BuildPageIteratorLayer(CLayer* layer) {
    const std::string* up = FindAction("Up");
    const std::string* down = FindAction("Down");
    if (!up || !down)
        return false;
    auto place = [&](CFrame* frame) {
        return PlaceSymbol(frame, "Up", false, true, false, false, up) &&
               PlaceSymbol(frame, "Down", false, true, false, false, down);
    };
    if (IsPageButtonAlbum(m_templateId)) {
        // A keyframe on each frame keeps the buttons from running on past their page frame: with 4
        // a page they show at 2 and 7 and are gone at 3 and 8.
        for (int f = 2; f <= m_pageCount + m_photoCount + 1; ++f) {
            CFrame* frame = EmptyKeyframe(layer, f);
            if (m_layout.IsPageFrame(f) && !place(frame))
                return false;
        }
        return true;
    }
    if (!place(KeepKeyframe(layer, 1)))
        return false;
    EnsureFrame(layer, m_layout.LastFrame());
    return true;
}

bool CAlbumBuilder::BuildTextLayer(CLayer* layer) {
    CFrame* frame = KeepKeyframe(layer, 1);
    if (m_templateId == 2 && !PlaceSymbol(frame, "Index", false, false, false, false, nullptr))
        return false;
    EnsureFrame(layer, m_layout.LastFrame());
    return true;
}

bool CAlbumBuilder::BuildBackgroundLayer(CLayer* layer) {
    CFrame* frame = KeepKeyframe(layer, 1);
    const int id = m_templateId;
    bool ok = true;
    // Templates 2, 3 and 6 need more than MainBack. An id that matches no branch places nothing
    // and still succeeds, with the layer reaching the last frame.
    if (id == 2 || id == 3)
        ok = PlaceMainBack(frame) && PlaceSymbol(frame, "ViewBack", false, false, true, false, nullptr) &&
             PlaceSymbol(frame, "SlaveBack", false, true, false, false, nullptr);
    else if (id == 6)
        ok = PlaceMainBack(frame) && PlaceSymbol(frame, "SlaveBack", false, true, false, false, nullptr);
    else if (IsKnownAlbum(id))
        ok = PlaceMainBack(frame);
    if (!ok)
        return false;
    EnsureFrame(layer, m_layout.LastFrame());
    return true;
}

bool CAlbumBuilder::BuildIndexLayer(CLayer* layer) {
    const std::string* action = FindAction("IndexAction");
    if (!action)
        return false;
    for (int f = 3; f <= m_pageCount + m_photoCount + 1; ++f) {
        CFrame* frame = EmptyKeyframe(layer, f);
        // A page frame keeps its blank keyframe, which ends the button shown on the photo frame
        // before it.
        if (!m_layout.IsPageFrame(f) && !PlaceSymbol(frame, "Index", true, true, true, true, action))
            return false;
    }
    return true;
}
