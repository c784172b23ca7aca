/*
 * Turns the stage's selection into a symbol, either by wrapping it in a new one or by converting a
 * single selected symbol itself. CConvertToSymbolPane keeps its radio buttons consistent through
 * Initialise and ChooseKind, and Accept checks the name before it changes anything. The dialog
 * reaches the movie only through IConvertToSymbolOps; CStageConvertOps, used when the caller gives
 * no operations, forwards those calls to the stage's own functions. Both ways of converting end in
 * the same redraws, panel refreshes and undo step.
 */
#include "editor/shell/convert_to_symbol_pane.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr char kNoName[] = "There is no name.Would you like to use the default name?";          // 160
constexpr char kNameTaken[] = "The name \"%s\" is already taken. Please use a different name."; // 161

bool IsSymbolKind(int kind) {
    return kind == kConvertButton || kind == kConvertMovieClip || kind == kConvertGraphic;
}

// Text made only of blanks comes back empty, so Accept treats it as a missing name; "  Ball "
// becomes "Ball", with inner spaces kept.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed because tolower accepts only unsigned char values and EOF, and a plain char may
// be negative.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// With one button selected, choosing Graphics gives true and choosing Button gives false, as there
// would be nothing to convert. Two selected objects, or one that is no symbol, also give false and
// leave only wrapping.
bool CanConvertSymbolItself(int selectedCount, int instanceKind, int chosenKind) {
    return selectedCount == 1 && IsSymbolKind(instanceKind) && instanceKind != chosenKind;
}

// ---- The stage's operations ----

int CStageConvertOps::SelectionCount() {
    const std::vector<CSelectionItem>* entries = GetSelectionEntries();
    return entries ? static_cast<int>(entries->size()) : 0;
}

CInstance* CStageConvertOps::FirstSelectedInstance() {
    CSelectionItem* first = GetSelection();
    return first ? first->GetInstance() : nullptr;
}

// The layer and frame are those of the first entry, while the ids come from every entry. The ids
// are appended, so the caller passes an empty vector; when nothing is selected the outputs stay
// untouched.
bool CStageConvertOps::SelectionPlace(int32_t& layerId, int32_t& frame, std::vector<int32_t>& instanceIds) {
    const std::vector<CSelectionItem>* entries = GetSelectionEntries();
    if (!entries || entries->empty())
        return false;
    layerId = entries->front().m_layerId;
    frame = entries->front().m_frameNumber;
    for (const CSelectionItem& item : *entries)
        instanceIds.push_back(item.m_instanceId);
    return true;
}

std::string CStageConvertOps::NewSymbolName() {
    const CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->NewSymbolName() : std::string();
}

std::vector<std::string> CStageConvertOps::LibraryItemNames() {
    std::vector<std::string> names;
    if (const CMovieModel* movie = GetCurrentMovie())
        for (const auto& item : movie->m_libraryItems)
            names.push_back(item->m_libraryName);
    return names;
}

bool CStageConvertOps::GetCurrentViewTransform(View& view) {
    return ::GetCurrentViewTransform(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, view.border);
}

int32_t CStageConvertOps::GroupSelection(int kind, const std::string& name, double& x, double& y) {
    return ::GroupSelection(kind, name, x, y);
}

CInstance* CStageConvertOps::PlaceElementInCurrentFrame(int32_t itemId, double x, double y) {
    // A selection over several layers leaves no current layer: the symbol then goes on a layer of its own
    // above the selection, as a group does.
    if (!GetCurrentLayer())
        return ::PlaceItemAboveSelection(itemId, x, y);
    return ::PlaceElementInCurrentFrame(itemId, x, y, false);
}

void CStageConvertOps::DeleteSelectedElements() {
    GetEditingSeams().DeleteSelectedElements();
}

// The :: in this and the similar forwarding methods picks the free function. Without it the name
// would find the method itself, which here would call itself without end.
void CStageConvertOps::RedrawTimeline() {
    ::RedrawTimeline();
}

// The stage function takes an array of ids and its length, so the single id is passed by address
// with a count of 1.
void CStageConvertOps::SetSelection(int32_t layerId, int32_t frame, int32_t instanceId) {
    ::SetSelection(layerId, frame, &instanceId, 1);
}

void CStageConvertOps::SetStageView(const View& view) {
    ::SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, view.border);
}

void CStageConvertOps::ConvertSelectionToSymbol(int kind, const std::string& name) {
    ::ConvertSelectionToSymbol(kind, name);
}

void CStageConvertOps::SelectElementsOfLayers(int32_t layerId, int32_t frame, const std::vector<int32_t>& ids) {
    ::SelectElementsOfLayers(layerId, frame, ids);
}

void CStageConvertOps::RedrawStage() {
    ::RedrawStage(true);
}

void CStageConvertOps::RefreshMovieExplorer() {
    ::RefreshMovieExplorer();
}

void CStageConvertOps::RefreshLibraryPanel() {
    ::RefreshLibraryPanel();
}

void CStageConvertOps::AddUndoStep(int step) {
    ::AddUndoStep(step);
}

// ---- The dialog ----

CConvertToSymbolPane::CConvertToSymbolPane(wxWindow* parent, IConvertToSymbolOps* ops)
    : wxDialog(parent, wxID_ANY, "Convert to Symbol"), m_ops(ops ? *ops : m_stageOps) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "&Symbol name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_name = new wxTextCtrl(this, 1102, wxString(), wxDefaultPosition, wxSize(200, -1));
    nameRow->Add(m_name, 1);
    sizer->Add(nameRow, 0, wxEXPAND | wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Convert to:"), 0, wxLEFT | wxRIGHT, 8);
    // wxRB_GROUP starts a group that the next two buttons join. The option buttons below start a
    // second group, so choosing a kind does not clear the option and the reverse.
    m_movieClip = new wxRadioButton(this, 2012, "&Movie Clip", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_button = new wxRadioButton(this, 2013, "&Button");
    m_graphic = new wxRadioButton(this, 2097, "&Graphics");
    for (wxRadioButton* b : {m_movieClip, m_button, m_graphic})
        sizer->Add(b, 0, wxLEFT | wxTOP, 12);
    auto* option = new wxStaticBoxSizer(wxVERTICAL, this, "Option");
    m_convertItself = new wxRadioButton(option->GetStaticBox(), 2014, "&Convert this symbol itself ", wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    m_wrap = new wxRadioButton(option->GetStaticBox(), 2015, "C&reate a new symbol to wrap this symbol");
    option->Add(m_convertItself, 0, wxALL, 4);
    option->Add(m_wrap, 0, wxALL, 4);
    sizer->Add(option, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    // Enter in the name field presses OK.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Ca&ncel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    m_movieClip->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseKind(kConvertMovieClip); });
    m_button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseKind(kConvertButton); });
    m_graphic->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseKind(kConvertGraphic); });
    // This handler does not skip the event, so the dialog's default OK handling does not run. That
    // keeps the dialog open when Accept refuses the name; Accept closes it itself on success.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
    // Runs last because it sets the state of the controls created above.
    Initialise();
}

// Sets the opening state: Movie Clip chosen, a proposed name ready to be typed over, and the
// option that fits the selection. Without a selected instance it stops early, leaving the radio
// buttons cleared and the name empty.
void CConvertToSymbolPane::Initialise() {
    // wx radio groups always check one button; nothing selected checks none of the five.
    for (wxRadioButton* b : {m_movieClip, m_button, m_graphic, m_convertItself, m_wrap})
        b->SetValue(false);
    CInstance* instance = m_ops.SelectionCount() > 0 ? m_ops.FirstSelectedInstance() : nullptr;
    if (!instance)
        return;
    m_movieClip->SetValue(true);
    const int count = m_ops.SelectionCount();
    const int kind = instance->FirstKind();
    // The same rule as CanConvertSymbolItself with Movie Clip as the chosen kind: one selected
    // graphic may be converted itself, while one movie clip, or two graphics, can only be wrapped.
    if (count > 1 || (kind != kConvertButton && kind != kConvertGraphic)) {
        m_convertItself->Disable();
        m_wrap->SetValue(true);
    } else {
        m_convertItself->SetValue(true);
    }
    m_name->SetValue(wxString::FromUTF8(m_ops.NewSymbolName()));
    m_name->SetFocus();
    m_name->SelectAll();
}

// Gives 0 when no kind is checked, as after Initialise has found no instance.
int CConvertToSymbolPane::ChosenKind() const {
    if (m_button->GetValue())
        return kConvertButton;
    if (m_movieClip->GetValue())
        return kConvertMovieClip;
    if (m_graphic->GetValue())
        return kConvertGraphic;
    return 0;
}

void CConvertToSymbolPane::ChooseKind(int kind) {
    CInstance* instance = m_ops.FirstSelectedInstance();
    if (!instance)
        return;
    // SetValue sends no wxEVT_RADIOBUTTON, so setting the buttons here does not call ChooseKind
    // again.
    m_movieClip->SetValue(kind == kConvertMovieClip);
    m_button->SetValue(kind == kConvertButton);
    m_graphic->SetValue(kind == kConvertGraphic);
    if (!CanConvertSymbolItself(m_ops.SelectionCount(), instance->FirstKind(), kind)) {
        m_convertItself->SetValue(false);
        m_convertItself->Disable();
        m_wrap->SetValue(true);
    } else {
        // Only makes the option available again and does not select it. With a button selected,
        // clicking Button switches to wrapping; clicking Graphics next enables this option, but
        // wrapping stays chosen until the user changes it.
        m_convertItself->Enable();
    }
}

void CConvertToSymbolPane::RefuseName() {
    m_name->SetFocus();
    m_name->SelectAll();
}

// Returns false when the name is refused, with the dialog still open and the movie unchanged.
// Otherwise it carries out the chosen conversion and returns true.
bool CConvertToSymbolPane::Accept() {
    const int kind = ChosenKind();
    const bool wrap = m_wrap->GetValue();
    // The enabled check keeps a greyed option from counting, whatever value it holds.
    const bool convertItself = m_convertItself->GetValue() && m_convertItself->IsEnabled();
    const std::string name = Trimmed(m_name->GetValue().utf8_string());

    // A missing name needs the user's consent. After OK the name stays empty, skips the duplicate
    // test below and is handed on empty to the conversion.
    if (name.empty() && quarnel::ShowMessage(kNoName, quarnel::MessageKind::Warning,
                                             quarnel::MessageButtons::OkCancel) != quarnel::MessageAnswer::Ok) {
        RefuseName();
        return false;
    }
    // Case is ignored, so "ball" is refused when the library holds "Ball". The check comes before
    // either conversion, so a refusal has nothing to undo.
    for (const std::string& existing : m_ops.LibraryItemNames())
        if (!name.empty() && SameIgnoringCase(existing, name)) {
            quarnel::ShowMessage(StageStrings::FormatText(kNameTaken, name), quarnel::MessageKind::Warning);
            RefuseName();
            return false;
        }

    if (wrap) {
        IConvertToSymbolOps::View view{};
        // The view is read before the selection is grouped and put back after the new symbol is
        // selected, so the steps between cannot leave the stage scrolled or zoomed differently. If
        // it could not be read, it is not set.
        const bool haveView = m_ops.GetCurrentViewTransform(view);
        double x = 0.0, y = 0.0;
        // GroupSelection fills x and y through its reference parameters, and the new item is
        // placed at that point, so it must run before the placing.
        const int32_t itemId = m_ops.GroupSelection(kind, name, x, y);
        CInstance* placed = m_ops.PlaceElementInCurrentFrame(itemId, x, y);
        // The selection goes only once its symbol stands in its place.
        if (placed)
            m_ops.DeleteSelectedElements();
        m_ops.RedrawTimeline();
        if (placed)
            m_ops.SetSelection(placed->m_layerId, placed->m_frameNumber, placed->m_instanceId);
        if (haveView)
            m_ops.SetStageView(view);
    } else if (convertItself) {
        m_ops.ConvertSelectionToSymbol(kind, name);
        // The selection is read again after the conversion, and the same ids are then selected on
        // the stage. With nothing selected, this step is left out.
        int32_t layerId = 0, frame = 0;
        std::vector<int32_t> ids;
        if (m_ops.SelectionPlace(layerId, frame, ids))
            m_ops.SelectElementsOfLayers(layerId, frame, ids);
    }
    // Both paths meet here, after their changes, so the stage and panels show the result and the
    // undo step is added last.
    m_ops.RedrawStage();
    m_ops.RefreshMovieExplorer();
    m_ops.RefreshLibraryPanel();
    m_ops.AddUndoStep(kConvertToSymbolUndoStep);
    // EndModal is valid only during a modal run, so when Accept is called on a dialog shown
    // another way, the return value alone reports success.
    if (IsModal())
        EndModal(wxID_OK);
    return true;
}
