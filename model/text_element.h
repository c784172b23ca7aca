#pragma once

#include "model/model_object.h"

// A text of the movie. This holds what the movie's lists and lookups need; the runs, their fonts, the
// field settings and the archive record arrive with the text elements.
class CTextElement : public CElement {
public:
    bool IsText() const override { return true; }

    std::unique_ptr<CTextElement> Clone() const { return std::make_unique<CTextElement>(*this); }

    int32_t m_id = -1;
    int32_t m_textType = 0; // 0 static, 1 dynamic, 2 HTML
};
