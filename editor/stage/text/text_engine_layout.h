#pragma once

#include "editor/stage/text/text_layout.h"

// The document layer's line layout done by the text engine: a short-lived editor over the element lays
// its runs out and lets go of them, leaving them with fresh positions.
class CTextEngineLayout : public ITextLayout {
public:
    void LayoutLines(CTextElement& element) override;
};

// Installs the engine as the document layer's text layout while it lives, so that imported texts and
// texts with substituted fonts are laid out by it; the previous layout comes back afterwards.
class CTextEngineInstaller {
public:
    CTextEngineInstaller() : m_previous(SetTextLayout(&m_layout)) {}
    ~CTextEngineInstaller() { SetTextLayout(m_previous); }
    CTextEngineInstaller(const CTextEngineInstaller&) = delete;
    CTextEngineInstaller& operator=(const CTextEngineInstaller&) = delete;

private:
    CTextEngineLayout m_layout;
    ITextLayout* m_previous;
};
