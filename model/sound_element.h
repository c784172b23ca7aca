#pragma once

#include "model/linkage.h"

#include <string>

// A sound of the movie's library. This holds what the movie's lists, names and lookups need; the sound
// object itself, its format record, export mode and archive record arrive with the sound elements.
class CSoundElement : public CElement {
public:
    bool IsSound() const override { return true; }

    std::unique_ptr<CSoundElement> Clone() const { return std::make_unique<CSoundElement>(*this); }

    int32_t m_id = 0;
    std::string m_name;
    std::string m_path;
    CLinkage m_linkage;
    int32_t m_folderId = 0;
};
