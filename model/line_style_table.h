#pragma once

#include "model/line_style.h"
#include "model/style_ids.h"

#include <vector>

// The line styles of a movie, newest first. Never empty after construction.
class CLineStyleTable : public CModelObject {
public:
    CLineStyleTable(); // one style: id 1, width 1.0, blue at alpha 100

    const std::vector<std::unique_ptr<CLineStyle>>& GetStyles() const { return m_styles; }
    CLineStyle* GetLineStyle(int32_t id) const;
    // A new style with the smallest free id, linked at the head; returns its id. A full table shows a
    // message, adds nothing and returns 1.
    int32_t AddLineStyle(float width, uint32_t rgb, uint8_t alphaPercent);
    // The same with the width and colour of the given style.
    int32_t AddLineStyleLike(const CLineStyle& style);
    // The first style whose width agrees in quarter pixels and whose colour word is equal; added when none
    // is. Remembers the result as the last id.
    int32_t FindLineStyle(float width, uint32_t rgb, uint8_t alphaPercent);
    // The same search with the style's width and colour; null gives 0.
    int32_t FindLineStyleLike(const CLineStyle* style);
    // Ids of 0 or less are ignored.
    void RemoveLineStyle(int32_t id);
    // Replaces the styles with clones of the other's, in order, and takes its last id.
    void CopyFrom(const CLineStyleTable& other);

    // int32 count; then each style record, head first. Loading replaces every style, the default included;
    // the last id stays.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_lastId = 1;

private:
    std::vector<std::unique_ptr<CLineStyle>> m_styles;
    CStyleIds<CLineStyle> m_ids;
};
