#include "editor/shell/content_replacement_host.h"

#include "editor/library/advanced_dlg.h"
#include "editor/library/modify_text_dlg.h"
#include "editor/panels/modify_shape_dlg.h"
#include "editor/panels/stroke_fill_core.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/stage_commands.h"
#include "model/instance.h"

namespace {

IResourceGallery* Gallery() {
    return CMainFrame::PanelOf<IResourceGallery>(PanelDialogs::kResourceGallery);
}

// The stroke and fill pane's news about the bound shape, passed on to the content replacement's shape page.
class CShapePageRelay : public IEditShapePage {
public:
    explicit CShapePageRelay(IShapeEditPage& page) : m_page(page) {}
    void OnLineStyleReplaced(int32_t oldId) override { m_page.OnLineStyleReleased(oldId); }
    void OnFillStyleReplaced(int32_t oldId) override { m_page.OnFillStyleReleased(oldId); }
    void RefreshShapePreview() override { m_page.OnRefreshPreview(); }

private:
    IShapeEditPage& m_page;
};

class CContentReplacementHost : public IContentReplacementSeams {
public:
    int RunEditShape(wxWindow* parent, IShapeEditPage& page, int32_t shapeId) override {
        CShapePageRelay relay(page);
        CModifyShapeDlg dialog(parent, shapeId, &relay);
        return dialog.ShowModal();
    }
    // The Edit Shape dialog lets go of the pane itself when it ends.
    void ClearEditShapeLink() override {}
    bool RunEditText(wxWindow* parent, CTextElement& text, EditTextResult& result) override {
        CModifyTextDlg dialog(parent, &text);
        if (dialog.ShowModal() != wxID_OK || !dialog.IsChanged())
            return false;
        result = dialog.GetResult();
        return true;
    }
    // The stage shows its frame again, with the text's instance outlined from the changed text.
    bool RenderTextElement(CInstance& instance, CTextElement&, double, double) override {
        instance.InvalidateContours();
        return RedrawStage(true) != 0;
    }
    bool HasGallery() override { return Gallery() != nullptr; }
    std::vector<std::string> ListUserCategories() override {
        IResourceGallery* gallery = Gallery();
        return gallery ? gallery->ListFolderFiles() : std::vector<std::string>{};
    }
    void SaveElementToGallery(const CInstance& instance, const std::string& category, const std::string& extension,
                              bool /*flag*/) override {
        ::SaveElementToGallery(Gallery(), instance, category, extension);
    }
};

} // namespace

void InstallContentReplacementHost() {
    static CContentReplacementHost host;
    SetContentReplacementSeams(&host);
}
