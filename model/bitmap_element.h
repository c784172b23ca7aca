#pragma once

#include "model/linkage.h"

#include <string>

// A picture of the movie's library. This holds what the movie's lists, names and lookups need; the image
// bytes, the decoded picture, compression settings and archive record arrive with the bitmap elements.
class CBitmapElement : public CElement {
public:
    bool IsBitmap() const override { return true; }

    std::unique_ptr<CBitmapElement> Clone() const { return std::make_unique<CBitmapElement>(*this); }

    int32_t m_id = 0;
    std::string m_name;
    std::string m_path;
    CLinkage m_linkage;
    int32_t m_folderId = 0;
};
