/*
 * Edits one item's linkage: its type, identifier, URL, class name and first-frame flag. The
 * constructor copies the linkage into the controls, and OnType switches controls on and off as
 * another type is picked. The linkage stays untouched until OK runs Apply, which checks the
 * identifier and then writes all fields in one call. A refused identifier leaves both the linkage
 * and the dialog as they were.
 */
#include "editor/library/linkage_pane.h"

#include "editor/library/library_strings.h"
#include "model/linkage.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

LinkageControls LinkageControlsFor(int32_t type) {
    // Export uses all four controls, Import only the identifier and the URL. None and unknown
    // types use no control.
    switch (type) {
    case CLinkage::Export:
        return {true, true, true, true};
    case CLinkage::Import:
        return {false, true, true, false};
    default:
        return {false, false, false, false};
    }
}

CLinkagePane::CLinkagePane(CMovieModel* movie, CLinkage* linkage, wxWindow* parent)
    : wxDialog(parent, 347, "Export for runtime sharing"), m_movie(movie), m_linkage(linkage) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Linkage:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    // wxRB_GROUP starts the radio group that the two later buttons join. The index in m_types
    // doubles as the linkage type, so the order None, Export, Import has to stay.
    m_types[0] = new wxRadioButton(this, 2012, "&None", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_types[1] = new wxRadioButton(this, 2013, "&Export for runtime sharing");
    m_firstFrame = new wxCheckBox(this, 2043, "&Export in &first frame");
    m_types[2] = new wxRadioButton(this, 2014, "&Import for runtime sharing");
    for (wxWindow* control : {static_cast<wxWindow*>(m_types[0]), static_cast<wxWindow*>(m_types[1]),
                              static_cast<wxWindow*>(m_firstFrame), static_cast<wxWindow*>(m_types[2])})
        sizer->Add(control, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    auto edit = [&](const char* label, int id) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* control = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(280, -1));
        grid->Add(control, 1, wxEXPAND);
        return control;
    };
    m_identifier = edit("I&dentifier:", 1102);
    m_url = edit("&URL:", 1103);
    m_className = edit("&As 2.0 Class:", 1104);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    // A null linkage or a type outside 0 to 2, say 7, is treated as 0. This relies on None being
    // 0: the None branch below does not read the linkage, so null never reaches the branch that
    // does.
    const int32_t type = linkage && linkage->m_type >= 0 && linkage->m_type <= 2 ? linkage->m_type : 0;
    m_types[type]->SetValue(true);
    if (type == CLinkage::None) {
        m_identifier->Enable(false);
        m_url->Enable(false);
        m_className->Enable(false);
    } else {
        m_firstFrame->SetValue(linkage->m_exportInFirstFrame != 0);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        m_identifier->ChangeValue(wxString::FromUTF8(linkage->m_identifier));
        m_url->ChangeValue(wxString::FromUTF8(linkage->m_url));
        m_className->ChangeValue(wxString::FromUTF8(linkage->m_className));
    }
    // t is captured by value, so each button keeps its own type after the loop has ended.
    for (int32_t t = 0; t < 3; ++t)
        m_types[t]->Bind(wxEVT_RADIOBUTTON, [this, t](wxCommandEvent&) { OnType(t); });
    Bind(wxEVT_BUTTON, &CLinkagePane::OnOk, this, wxID_OK);
}

void CLinkagePane::OnType(int32_t type) {
    const LinkageControls enabled = LinkageControlsFor(type);
    m_firstFrame->Enable(enabled.firstFrame);
    m_identifier->Enable(enabled.identifier);
    m_url->Enable(enabled.url);
    m_className->Enable(enabled.className);
}

bool CLinkagePane::IsIdentifierUnique(const std::string& identifier) const {
    return m_linkage && IsIdentifierUnique(m_movie, *m_linkage, identifier);
}

bool CLinkagePane::IsIdentifierUnique(const CMovieModel* movie, const CLinkage& edited, const std::string& identifier) {
    // The empty test comes first, because a linkage that has no identifier yet would otherwise
    // match its own empty one and pass.
    if (identifier.empty())
        return false;
    // The edited linkage may itself be among those the movie search finds, so its unchanged
    // identifier is accepted before that search. With "ball" stored, "ball" passes here, while
    // "Ball" goes on to the search.
    if (identifier == edited.m_identifier)
        return true;
    // Without a movie there is nothing to clash with.
    return !movie || !IsLinkageIdentifierTaken(*movie, identifier);
}

bool CLinkagePane::Apply() {
    if (!m_linkage)
        return false;
    const int32_t type = m_types[0]->GetValue()   ? CLinkage::None
                         : m_types[1]->GetValue() ? CLinkage::Export
                                                  : CLinkage::Import;
    const std::string identifier = m_identifier->GetValue().utf8_string();
    // Type None needs no identifier, so an empty or taken one does not block OK.
    if (type != CLinkage::None && !IsIdentifierUnique(identifier)) {
        quarnel::ShowMessage(std::string(LibraryStrings::Text(LibraryStrings::kNotUniqueIdentifier)),
                             quarnel::MessageKind::Warning);
        return false;
    }
    // All fields are handed over whatever the type, including the text of disabled controls.
    m_linkage->Set(type, identifier, m_url->GetValue().utf8_string(), m_className->GetValue().utf8_string(),
                   m_firstFrame->GetValue() ? 1 : 0);
    return true;
}

void CLinkagePane::OnOk(wxCommandEvent&) {
    // The event is not skipped, so wxDialog's own OK handling does not close the dialog after a
    // refusal.
    if (Apply())
        EndModal(wxID_OK);
}
