/*
 * Holds a movie's line styles oldest first, while FindLineStyle and the archive run newest first.
 * FindLineStyle reuses a matching style or falls back to AddLineStyle, which asks m_ids for a free
 * id. m_ids answers from the same list, so a removal, a copy or a load reports to it after
 * changing m_styles.
 */
#include "model/line_style_table.h"

#include "model/gradient.h"
#include "model/model_strings.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>

CLineStyleTable::CLineStyleTable() {
    auto style = std::make_unique<CLineStyle>();
    style->m_id = 1;
    style->m_colour = 0x64FF0000;
    m_styles.push_back(std::move(style));
}

CLineStyle* CLineStyleTable::GetLineStyle(int32_t id) const {
    return m_ids.Find(m_styles, id);
}

int32_t CLineStyleTable::AddLineStyle(float width, uint32_t rgb, uint8_t alphaPercent) {
    int32_t id = m_ids.SmallestFree(m_styles);
    if (id == 0) {
        quarnel::ShowMessage(std::string(ModelStrings::kTooManyLineStyles), quarnel::MessageKind::Warning);
        return 1;
    }
    auto style = std::make_unique<CLineStyle>();
    style->m_id = id;
    style->m_width = width;
    style->m_colour = MakeColourWord(rgb, alphaPercent);
    m_styles.push_back(std::move(style));
    return id;
}

int32_t CLineStyleTable::AddLineStyleLike(const CLineStyle& style) {
    // The top byte of a colour word is its alpha percent: 0x64FF0000 gives 0x64, which is 100.
    return AddLineStyle(style.m_width, style.m_colour, static_cast<uint8_t>(style.m_colour >> 24));
}

int32_t CLineStyleTable::FindLineStyle(float width, uint32_t rgb, uint8_t alphaPercent) {
    uint32_t colour = MakeColourWord(rgb, alphaPercent);
    // Widths from a damaged file may be huge or not a number; they saturate instead of overflowing.
    auto quarters = [](float w) {
        // Truncation makes widths 1.0 and 1.2 both 4 quarters, a match, while 1.25 becomes 5.
        const double q = std::trunc(static_cast<double>(w) * 4.0);
        // The limit lies just inside the int64 range of about 9.22e18, so the cast cannot
        // overflow.
        if (std::isnan(q) || q <= -9.2e18)
            return INT64_MIN;
        return q >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(q);
    };
    int32_t result = 0;
    for (const auto& s : GetStyles()) {
        if (quarters(s->m_width) == quarters(width) && s->m_colour == colour) {
            result = s->m_id;
            break;
        }
    }
    if (result == 0)
        result = AddLineStyle(width, rgb, alphaPercent);
    m_lastId = result;
    return result;
}

int32_t CLineStyleTable::FindLineStyleLike(const CLineStyle* style) {
    if (!style)
        return 0;
    return FindLineStyle(style->m_width, style->m_colour, static_cast<uint8_t>(style->m_colour >> 24));
}

void CLineStyleTable::RemoveLineStyle(int32_t id) {
    if (id <= 0)
        return;
    auto it = std::find_if(m_styles.rbegin(), m_styles.rend(), [&](const auto& s) { return s->m_id == id; });
    if (it != m_styles.rend()) {
        // The base of a reverse iterator lies one element past it, so stepping on first yields the
        // forward iterator to the same style.
        m_styles.erase(std::next(it).base());
        m_ids.Removed(id);
    }
}

void CLineStyleTable::CopyFrom(const CLineStyleTable& other) {
    m_styles.clear();
    for (const auto& s : other.m_styles)
        m_styles.push_back(s->Clone());
    m_ids.Forget();
    m_lastId = other.m_lastId;
}

void CLineStyleTable::Serialize(CArchive& ar, int schema) {
    // The archive lists the styles newest first.
    if (ar.IsStoring()) {
        ar.WriteInt32(static_cast<int32_t>(m_styles.size()));
        for (auto it = m_styles.rbegin(); it != m_styles.rend(); ++it)
            (*it)->Serialize(ar, schema);
        return;
    }
    m_styles.clear();
    SerializeChain(ar, schema, m_styles);
    // Loading follows the archive's order, say ids 3, 2, 1; the list needs 1, 2, 3, or the next
    // save would flip it.
    std::reverse(m_styles.begin(), m_styles.end());
    m_ids.Forget();
}
