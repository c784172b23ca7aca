#pragma once

#include "editor/stage/text/text_paragraph.h"

#include <optional>
#include <string>

// The system clipboard as the text editor uses it: plain UTF-8 text, "\n" for a line break. Opened and
// closed within one editor operation.
class ITextClipboard {
public:
    virtual ~ITextClipboard() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Empties the clipboard and puts the text on it; false when the clipboard did not take it.
    virtual bool PutText(const std::string& text) = 0;
    // The clipboard's text, when it holds text.
    virtual std::optional<std::string> GetText() = 0;
};

// The stage's text clipboard store, passed to every clipboard operation of the editor: formatted copies
// of the runs last copied or cut, and their plain text, to recognise it when it comes back from the
// clipboard.
struct CTextClipboardStore {
    ITextClipboard* clipboard = nullptr;
    TextRunList keptRuns;
    std::string keptText;
};
