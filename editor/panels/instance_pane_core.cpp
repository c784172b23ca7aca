/*
 * Fills the instance pane from the stage selection and carries its links and name edit back to the
 * model. ShowSelection writes the texts and then calls EnableControls(true), which reads the
 * selection again and decides which links are live. The link handlers reach the library and the
 * stage through the host, while a committed name goes straight into the instance. Nothing about
 * the selection is kept between calls.
 */
#include "editor/panels/instance_pane_core.h"

#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/transform_panel.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/timeline_kind.h"

#include <iterator>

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
        // Replacing needs a second library item to switch to, so with one item or no movie the
        // link just enabled goes off again.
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

void CInstancePaneCore::ShowSelection() {
    CLayer* layer = nullptr;
    CLayer* effectLayer = nullptr;
    const CInstance* instance = GetInstanceOfElement(GetSelection());
    if (instance && GetElementLayers(GetCurrentSelection(), layer, effectLayer) && layer) {
        // The kind indexes a table of names; one past its end leaves the old text standing.
        const uint8_t kind = layer->GetContentKind();
        if (kind < std::size(ModelStrings::kLayerContentNames))
            m_c.SetText(kKind, std::string(ModelStrings::kLayerContentNames[kind]));
    }
    const CInstance* named = GetFirstSelectedInstance();
    m_c.SetText(kName, named ? named->InstanceName() : std::string());
    if (const CInstance* item = FindLibraryItemOfInstance(instance))
        m_c.SetText(kSymbolLink, item->m_libraryName);
    EnableControls(true);
}

void CInstancePaneCore::OnSymbolLink() {
    const CInstance* item = FindLibraryItemOfInstance(GetInstanceOfElement(GetSelection()));
    ILibraryPanel* library = m_host.GetLibrary();
    if (item && library)
        library->SelectItem(item->FirstKind(), item->FirstElementId());
}

// OnSymbolLink reads the selection afresh, so the library shows the item the selected instance
// belongs to after the conversion.
void CInstancePaneCore::OnConvertLink() {
    m_host.ConvertToSymbol();
    OnSymbolLink();
}

void CInstancePaneCore::OnNameCommitted() {
    if (CInstance* instance = GetFirstSelectedInstance()) {
        const std::string name = m_c.GetText(kName);
        // Compared before the write; afterwards the two names would be equal and no step recorded.
        const bool renamed = instance->InstanceName() != name;
        instance->SetInstanceName(name);
        RefreshMovieExplorer();
        // Without a step the name would be missing from the history, and undoing a later step would drop it.
        if (renamed)
            AddUndoStep(kTransformUndoStep);
    }
}
