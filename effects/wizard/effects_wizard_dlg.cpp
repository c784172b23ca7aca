/*
 * Shows the effects as a tree of categories beside a live preview, and leaves the decisions to a
 * CEffectsWizardCore that knows no windows. Tree selections, the preview check box, Refresh and
 * the background colour are passed to the core, which drives the player through PlayerAdapter. The
 * core's answer to a selection decides whether OK is enabled. Tree items point into the core's own
 * data, so the core has to outlive the controls. After the dialog closes, the caller gets the
 * core's result.
 */
#include "effects/wizard/effects_wizard_dlg.h"

#include "effects/wizard/glintcraft_pictures.h"
#include "effects/wizard/glintcraft_strings.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

namespace {

namespace fs = std::filesystem;
using namespace GlintcraftStrings;
namespace Ids = GlintcraftIds;

// An effect leaf's descriptor as the tree's item data; the tree frees it when it goes.
class LeafData : public wxTreeItemData {
public:
    // The descriptor is borrowed from the core's tree, so that tree must not be rebuilt or moved
    // while items refer to it.
    explicit LeafData(const PreviewDescriptor* leaf) : m_leaf(leaf) {}
    const PreviewDescriptor* m_leaf;
};

} // namespace

// The core is given the adapter before a player exists and keeps it until after the player is
// gone. In both phases m_player is null and the calls of this adapter do nothing.
void CEffectsWizardDlg::PlayerAdapter::SetMovie(const std::string& path) {
    if (m_player)
        m_player->SetMovie(path);
}

void CEffectsWizardDlg::PlayerAdapter::Play() {
    if (m_player)
        m_player->Play();
}

void CEffectsWizardDlg::PlayerAdapter::Stop() {
    if (m_player)
        m_player->Stop();
}

void CEffectsWizardDlg::PlayerAdapter::SetBackgroundColor(uint32_t windowsColour) {
    if (m_player)
        m_player->SetBackgroundColor(windowsColour);
}

CEffectsWizardDlg::CEffectsWizardDlg(wxWindow* parent, CMovieModel* movie, CInstance* instance,
                                     const fs::path& moduleFolder, PreviewBuildCallback* callback)
    : wxDialog(parent, wxID_ANY, kWizardCaption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_core(std::make_unique<CEffectsWizardCore>(movie, instance, moduleFolder, callback, m_adapter)) {
    // Creates the player and connects the adapter, so it has to come before FillTree, whose first
    // selection may already start a preview.
    CreateControls();
    m_previewCheck->SetValue(true);
    FillTree();
    m_background->SetColour(*wxWHITE);
}

CEffectsWizardDlg::~CEffectsWizardDlg() {
    // The windows first (the player with them), then the core, which deletes the preview files.
    m_adapter.m_player = nullptr;
    // Left to the base class, this would happen only after the members are destroyed, when the
    // tree items and the player would already have lost the core behind them.
    DestroyChildren();
}

void CEffectsWizardDlg::CreateControls() {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, kEffectsLabel), 0, wxBOTTOM, 4);
    m_tree = new wxTreeCtrl(this, Ids::kTree, wxDefaultPosition, wxDLG_UNIT(this, wxSize(130, 220)),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    left->Add(m_tree, 1, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxALL, 7);

    columns->Add(new wxStaticLine(this, Ids::kSeparator, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                 wxEXPAND | wxTOP | wxBOTTOM, 7);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    m_previewCheck = new wxCheckBox(this, Ids::kPreviewCheck, kPreview);
    options->Add(m_previewCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    options->Add(new wxStaticText(this, wxID_ANY, kBackgroundLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_background = new wxColourPickerCtrl(this, Ids::kBackground, *wxWHITE, wxDefaultPosition, wxDefaultSize,
                                          wxCLRP_DEFAULT_STYLE, wxDefaultValidator, kBackground);
    options->Add(m_background, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    options->Add(new wxButton(this, Ids::kRefresh, kRefresh), 0, wxALIGN_CENTER_VERTICAL);
    right->Add(options, 0, wxBOTTOM, 6);
    m_frame = new wxStaticBox(this, Ids::kPreviewFrame, wxString(), wxDefaultPosition,
                              wxDLG_UNIT(this, wxSize(230, 190)));
    right->Add(m_frame, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK);
    m_ok->SetDefault();
    buttons->Add(m_ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0);
    right->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 7);
    columns->Add(right, 1, wxEXPAND | wxALL, 7);
    SetSizerAndFit(columns);
    // Dialog units scale with the font. The size set here then becomes the minimum, so the user
    // can enlarge the dialog but not shrink it below this.
    SetSize(wxDLG_UNIT(this, wxSize(390, 275)));
    SetMinSize(GetSize());

    // Made after the frame, so that it lies over it.
    m_preview = new CFlashPlayer();
    m_preview->Create(this, Ids::kPreview, PreviewRectInFrame(m_frame->GetRect()));
    m_adapter.m_player = m_preview;
    // The player belongs to no sizer and is placed by hand over the frame. Layout has to run
    // first, here and in the size handler, because LayOutPreview reads the frame's new rectangle.
    Layout();
    LayOutPreview();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Layout();
        LayOutPreview();
        // The layout is already done, so the default size handling is not needed.
        event.Skip(false);
    });

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { OnSelectionChanged(); });
    m_previewCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        wxBusyCursor wait;
        m_core->OnPreviewClicked(m_previewCheck->GetValue());
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxBusyCursor wait;
            m_core->OnRefresh();
        },
        Ids::kRefresh);
    m_background->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& event) {
        // GetRGB packs red into the low byte, so pure red arrives as 0x0000FF, the order
        // SetBackgroundColor's Windows colour uses.
        m_core->OnBackgroundColour(static_cast<uint32_t>(event.GetColour().GetRGB()));
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CEffectsWizardDlg::FillTree() {
    // One picture holds both icons side by side, at x = 0 and x = 16, with white as the
    // transparent colour.
    const wxBitmap strip = GlintcraftPictures::TreeImages();
    auto* images = new wxImageList(16, 16, true, 2);
    for (int i = 0; i < 2; ++i)
        images->Add(strip.GetSubBitmap(wxRect(16 * i, 0, 16, 16)), *wxWHITE);
    // AssignImageList hands the list to the tree, which deletes it; with SetImageList it would
    // have to be freed here.
    m_tree->AssignImageList(images);

    // The root is hidden by the tree's style, so the categories appear as the top level.
    const wxTreeItemId root = m_tree->AddRoot(wxString());
    wxTreeItemId first;
    for (const EffectTreeCategory& category : m_core->Tree()) {
        const wxTreeItemId node =
            m_tree->AppendItem(root, wxString::FromUTF8(category.name), GlintcraftPictures::kCategoryImage,
                               GlintcraftPictures::kCategoryImage);
        if (!first.IsOk())
            first = node;
        for (const EffectTreeLeaf& leaf : category.effects)
            m_tree->AppendItem(node, wxString::FromUTF8(leaf.name), GlintcraftPictures::kEffectImage,
                               GlintcraftPictures::kEffectImage, new LeafData(&leaf.descriptor));
    }
    // Stays off until a selection is accepted, so with no categories at all the dialog can only be
    // cancelled.
    m_ok->Enable(false);
    if (first.IsOk()) {
        m_tree->Expand(first);
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = m_tree->GetFirstChild(first, cookie);
        // A first category without effects is selected itself, which leaves no descriptor and
        // passes null to the core.
        m_tree->SelectItem(child.IsOk() ? child : first);
        // GTK does not report a selection made before the window shows.
        OnSelectionChanged();
    }
}

void CEffectsWizardDlg::LayOutPreview() {
    if (m_preview && m_frame)
        m_preview->PlaceInFrame(m_frame->GetRect());
}

void CEffectsWizardDlg::OnSelectionChanged() {
    const wxTreeItemId item = m_tree->GetSelection();
    // Category nodes carry no item data, so they give a null descriptor, as does an empty
    // selection.
    const auto* data = item.IsOk() ? dynamic_cast<LeafData*>(m_tree->GetItemData(item)) : nullptr;
    const PreviewDescriptor* leaf = data ? data->m_leaf : nullptr;
    // Choosing the current effect again must not build its preview twice, which also covers the
    // direct call in FillTree when the tree reports the selection as well. Null is let through, so
    // OK is still updated for a category.
    if (leaf == m_core->Selected() && leaf)
        return;
    wxBusyCursor wait;
    m_ok->Enable(m_core->OnSelectionChanged(leaf));
}

// The inner block ends the busy cursor before the dialog closes. The core finishes its work first,
// as its result is read once ShowModal returns.
void CEffectsWizardDlg::OnOk() {
    {
        wxBusyCursor wait;
        m_core->OnOk();
    }
    EndModal(wxID_OK);
}

// Returns 0 without a dialog when there is no instance. Otherwise the value is the core's result,
// not ShowModal's, and it is read while the dialog that owns the core still exists.
int RunEffectsWizard(const fs::path& moduleFolder, PreviewBuildCallback* callback, CMovieModel* movie,
                     CInstance* instance) {
    if (!instance)
        return 0;
    CEffectsWizardDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, movie, instance, moduleFolder,
                             callback);
    dialog.CentreOnParent();
    dialog.ShowModal();
    return dialog.Core().Result();
}
