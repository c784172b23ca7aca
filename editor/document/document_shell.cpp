/*
 * Holds the process-wide pointer to the installed shell and falls back to a headless object when
 * it is null. The pointer is neither owned nor locked: whoever installs a shell must keep it alive
 * until another takes its place. The recording shell logs its calls as text and uses the returned
 * previous pointer to take itself out again.
 */
#include "editor/document/document_shell.h"

#include "editor/document/progress_job_runner.h"

namespace {

HeadlessDocumentShell s_headless;
IDocumentShell* s_shell = nullptr;

} // namespace

IDocumentShell& GetDocumentShell() {
    return s_shell ? *s_shell : s_headless;
}

IDocumentShell* SetDocumentShell(IDocumentShell* shell) {
    IDocumentShell* previous = s_shell;
    s_shell = shell;
    return previous;
}

bool HeadlessDocumentShell::RunProgressDialog(int, CProgressJob& job) {
    CHeadlessProgress progress;
    return progress.Run(job);
}

// Recorders nest in stack order: each puts back the shell it found, so an inner one must be
// destroyed before the outer one.
RecordingDocumentShell::RecordingDocumentShell() : m_previous(SetDocumentShell(this)) {}

RecordingDocumentShell::~RecordingDocumentShell() {
    SetDocumentShell(m_previous);
}

bool RecordingDocumentShell::EndTextEditing(CUntitledDoc&) {
    m_calls.push_back("EndTextEditing");
    // The flag is cleared as it is read, so a second call answers false until a test sets it
    // again.
    bool was = m_textEditActive;
    m_textEditActive = false;
    return was;
}

void RecordingDocumentShell::SetNoDocumentState(int noDocument) {
    m_calls.push_back("SetNoDocumentState " + std::to_string(noDocument));
}

void RecordingDocumentShell::EnablePanels(int enable) {
    m_calls.push_back("EnablePanels " + std::to_string(enable));
}

void RecordingDocumentShell::ReloadLibraryItems() {
    m_calls.push_back("ReloadLibraryItems");
}

void RecordingDocumentShell::ClearSceneList() {
    m_calls.push_back("ClearSceneList");
}

void RecordingDocumentShell::ClearSoundList() {
    m_calls.push_back("ClearSoundList");
}

void RecordingDocumentShell::ShowPropertiesPages(int pageKind, int tabSet) {
    m_calls.push_back("ShowPropertiesPages " + std::to_string(pageKind) + " " + std::to_string(tabSet));
}

bool RecordingDocumentShell::RunProgressDialog(int titleId, CProgressJob& job) {
    // Logged before the job runs, so calls that the job makes to this shell come later in the
    // list.
    m_calls.push_back("RunProgressDialog " + std::to_string(titleId));
    return m_progressDialog ? m_progressDialog(titleId, job) : HeadlessDocumentShell::RunProgressDialog(titleId, job);
}

bool RecordingDocumentShell::RunMissingFontsDialog(CFontSubstituter& substituter) {
    m_calls.push_back("RunMissingFontsDialog");
    return m_missingFontsDialog ? m_missingFontsDialog(substituter) : false;
}
