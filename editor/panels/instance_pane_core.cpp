#include "editor/panels/instance_pane_core.h"

#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline_kind.h"

using namespace InstancePane;

void CInstancePaneCore::EnableControls(bool enable) {
    if (!enable) {
        m_c.EnableControl(kName, false);
        ::EnableControls(m_c, {kSymbolLink, kEffectLink, kConvertLink, kReplaceLink, kEditLink}, false);
        return;
    }
    CLayer* layerA = nullptr;
    CLayer* layerB = nullptr;
    CSelectionItem* first = GetSelection();
    const CInstance* instance = first && GetElementLayers(GetCurrentSelection(), layerA, layerB)
                                    ? GetInstanceOfElement(first)
                                    : nullptr;
    if (instance && instance->FirstKind() != ElementKind::Shape) {
        m_c.EnableControl(kName, true);
        m_c.ShowControl(kSymbolLink, true);
        ::EnableControls(m_c, {kSymbolLink, kEffectLink, kConvertLink, kReplaceLink, kEditLink}, true);
        const CMovieModel* movie = GetCurrentMovie();
        if (!movie || movie->m_libraryItems.size() < 2)
            m_c.EnableControl(kReplaceLink, false);
        return;
    }
    m_c.EnableControl(kName, false);
    m_c.ShowControl(kSymbolLink, false);
    ::EnableControls(m_c, {kEffectLink, kConvertLink}, true);
    ::EnableControls(m_c, {kReplaceLink, kEditLink, kSymbolLink}, false);
}

void CInstancePaneCore::OnSymbolLink() {
    const CInstance* item = FindLibraryItemOfInstance(GetInstanceOfElement(GetSelection()));
    ILibraryPanel* library = m_host.GetLibrary();
    if (item && library)
        library->SelectItem(item->FirstKind(), item->FirstElementId());
}

void CInstancePaneCore::OnConvertLink() {
    m_host.ConvertToSymbol();
    OnSymbolLink();
}

void CInstancePaneCore::OnNameCommitted() {
    if (CInstance* instance = GetFirstSelectedInstance()) {
        instance->m_instanceName = m_c.GetText(kName);
        RefreshMovieExplorer();
    }
}
