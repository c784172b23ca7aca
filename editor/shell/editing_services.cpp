/*
 * Holds the one installed set of editing services and falls back on a do-nothing object, so
 * callers need no null check; CMovieDocumentOps forwards its calls to the document.
 */
#include "editor/shell/editing_services.h"

#include "editor/frames/movie_document.h"

namespace {

IEditingServices s_none;
IEditingServices* s_services = nullptr;

} // namespace

IEditingServices& GetEditingServices() {
    return s_services ? *s_services : s_none;
}

// Only the pointer is kept, so the services must stay alive until they are replaced.
IEditingServices* SetEditingServices(IEditingServices* services) {
    IEditingServices* previous = s_services;
    s_services = services;
    return previous;
}

CMovieModel* CMovieDocumentOps::GetMovie() const {
    return m_doc.GetMovie();
}

IUndoHistory* CMovieDocumentOps::GetUndoHistory() {
    return &m_doc;
}

int CMovieDocumentOps::Undo(int n) {
    return m_doc.Undo(n);
}

int CMovieDocumentOps::Redo(int n) {
    return m_doc.Redo(n);
}
