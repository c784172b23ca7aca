/*
 * Connects movie projects to the wxWidgets document framework: the template made here lets the
 * manager create the document and its view from their class information.
 */
#include "editor/document/untitled_view.h"

#include "editor/document/document_strings.h"
#include "editor/document/untitled_doc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUntitledView, wxView);

namespace {

wxString Text(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

wxDocTemplate* CreateMovieDocTemplate(wxDocManager& manager) {
    // Mid(1) drops the leading dot: ".qnp" gives "qnp", from which the filter "*.qnp" is built.
    const wxString extension = Text(DocumentStrings::kFilterExtension).Mid(1);
    return new wxDocTemplate(&manager, Text(DocumentStrings::kFilterName), "*." + extension, wxEmptyString, extension,
                             Text(DocumentStrings::kFileTypeId), Text(DocumentStrings::kFileTypeName),
                             wxCLASSINFO(CUntitledDoc), wxCLASSINFO(CUntitledView));
}
