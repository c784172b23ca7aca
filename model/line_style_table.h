#pragma once

#include "model/line_style.h"
#include "model/style_ids.h"

#include <vector>

// The line styles of a movie, newest first. Never empty after construction.
class CLineStyleTable : public CModelObject {
public:
    using List = std::vector<std::unique_ptr<CLineStyle>>;
    // The styles newest first, over the table's own list, which is held oldest first so that adding a style
    // costs the same however many a movie holds.
    class NewestFirst {
    public:
        explicit NewestFirst(const List& list) : m_list(list) {}
        List::const_reverse_iterator begin() const { return m_list.rbegin(); }
        List::const_reverse_iterator end() const { return m_list.rend(); }
        size_t size() const { return m_list.size(); }
        bool empty() const { return m_list.empty(); }
        const std::unique_ptr<CLineStyle>& operator[](size_t i) const { return m_list[m_list.size() - 1 - i]; }

    private:
        const List& m_list;
    };

    CLineStyleTable(); // one style: id 1, width 1.0, blue at alpha 100

    NewestFirst GetStyles() const { return NewestFirst(m_styles); }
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
    List m_styles; // oldest first
    CStyleIds<CLineStyle> m_ids;
};
