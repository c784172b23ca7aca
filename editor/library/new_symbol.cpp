/*
 * Asks for the name and type of a new symbol and creates it in the current movie. The radio
 * buttons keep m_type current, and OnOk passes it with the typed name and the folder to
 * CreateSymbol. That method does all checks before it changes anything, so a refusal leaves the
 * movie as it was and the dialog open for another name.
 */
#include "editor/library/new_symbol.h"

#include "editor/library/library_strings.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::string TrimmedBlanks(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks alone has no first character to start from, and substr would throw on npos.
    if (first == std::string::npos)
        return {};
    // For " Ball \n" the first kept index is 1 and the last is 4, so 4 - 1 + 1 = 4 characters
    // remain.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

CNewSymbol::CNewSymbol(wxWindow* parent) : wxDialog(parent, 234, "New Symbol") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, 1205, "&Symbol name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    CMovieModel* movie = GetCurrentMovie();
    // Suggests a name from the movie; without a movie the field starts empty.
    m_edit = new wxTextCtrl(this, 1207, movie ? wxString::FromUTF8(movie->NewSymbolName()) : wxString(),
                            wxDefaultPosition, wxSize(200, -1));
    nameRow->Add(m_edit, 1);
    sizer->Add(nameRow, 0, wxEXPAND | wxALL, 8);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, 1204, "Symbol type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    const struct {
        int id;
        const char* text;
        Type type;
    } kTypes[] = {{1206, "&Movie Clip", kMovieClip}, {1208, "&Button", kButton}, {1209, "&Graphics", kGraphic}};
    for (const auto& t : kTypes) {
        // Only the first button carries wxRB_GROUP, so the other two join its group. The movie
        // clip entry must therefore stay first in the table.
        auto* button = new wxRadioButton(this, t.id, t.text, wxDefaultPosition, wxDefaultSize,
                                         t.type == kMovieClip ? wxRB_GROUP : 0);
        // Types count from 1 and array slots from 0; GetTypeButton uses the same shift.
        m_buttons[t.type - 1] = button;
        typeRow->Add(button, 0, wxRIGHT, 6);
        // Copied so that the handler holds its own value, as the table is gone once the
        // constructor returns.
        const Type type = t.type;
        button->Bind(wxEVT_RADIOBUTTON, [this, type](wxCommandEvent&) { m_type = type; });
    }
    // SetValue sends no radio event, so this marks the button without setting m_type.
    m_buttons[0]->SetValue(true);
    sizer->Add(typeRow, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CNewSymbol::OnOk, this, wxID_OK);
}

wxRadioButton* CNewSymbol::GetTypeButton(Type type) const {
    // A type outside the range gives null rather than a read beyond the array.
    return type >= kMovieClip && type <= kGraphic ? m_buttons[type - 1] : nullptr;
}

void CNewSymbol::FocusName() {
    m_edit->SetFocus();
    m_edit->SelectAll();
    m_edit->ShowPosition(m_edit->GetInsertionPoint());
}

// After a refusal the name is focused and selected, so typing replaces it at once.
void CNewSymbol::OnOk(wxCommandEvent&) {
    if (CreateSymbol(m_edit->GetValue().utf8_string(), m_type, m_folderId))
        EndModal(wxID_OK);
    else
        FocusName();
}

bool CNewSymbol::CreateSymbol(const std::string& typed, int type, int32_t folderId) {
    const std::string name = TrimmedBlanks(typed);
    // A name that is empty after trimming needs the user's consent. Any answer but OK stops here;
    // OK goes on with the name still empty.
    if (name.empty() && quarnel::ShowMessage(std::string(LibraryStrings::Text(LibraryStrings::kNoNameUseDefault)),
                                             quarnel::MessageKind::Warning,
                                             quarnel::MessageButtons::OkCancel) != quarnel::MessageAnswer::Ok)
        return false;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    for (const auto& item : movie->m_libraryItems)
        if (quarnel::EqualsNoCase(item->m_libraryName, name)) {
            quarnel::ShowMessage(LibraryStrings::Format(LibraryStrings::kNameTaken, name),
                                 quarnel::MessageKind::Warning);
            return false;
        }
    switch (type) {
    case kButton:
        CreateNewSymbol(name, folderId, ElementKind::Button);
        break;
    case kGraphic:
        CreateNewSymbol(name, 0, ElementKind::Graphic);
        break;
    // Any type other than button or graphic creates a movie clip.
    default:
        CreateNewSymbol(name, folderId, ElementKind::MovieClip);
        break;
    }
    // Reached only after a symbol was created; the refusals above return earlier and leave no undo
    // step.
    AddUndoStep(kCreateStep);
    return true;
}
