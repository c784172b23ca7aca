#include "editor/shell/content_replacement_host.h"

#include "editor/library/advanced_dlg.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/stage_commands.h"

namespace {

IResourceGallery* Gallery() {
    return CMainFrame::PanelOf<IResourceGallery>(PanelDialogs::kResourceGallery);
}

class CContentReplacementHost : public IContentReplacementSeams {
public:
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
