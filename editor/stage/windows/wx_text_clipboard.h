#pragma once

#include "editor/stage/text/text_clipboard.h"

// The system clipboard through wxClipboard: plain text as wxTextDataObject, UTF-8 on our side.
class CWxTextClipboard : public ITextClipboard {
public:
    bool Open() override;
    void Close() override;
    bool PutText(const std::string& text) override;
    std::optional<std::string> GetText() override;
};
