#include "model/path_point.h"

CPathPoint CPathPoint::Clone() const {
    CPathPoint copy;
    copy.m_straight = m_straight;
    copy.m_axisAligned = m_axisAligned;
    copy.m_notHorizontal = m_notHorizontal;
    copy.m_control = m_control;
    copy.m_end = m_end;
    return copy;
}

void CPathPoint::Serialize(CArchive& ar, int) {
    ar.Field(m_end.x);
    ar.Field(m_end.y);
    ar.Field(m_control.x);
    ar.Field(m_control.y);
    ar.Field(m_axisAligned);
    ar.Field(m_straight);
    ar.Field(m_notHorizontal);
}

bool SamePointChains(const std::vector<CPathPoint>& a, const std::vector<CPathPoint>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto &p = a[k], &q = b[k];
        if (p.m_straight != q.m_straight || p.m_axisAligned != q.m_axisAligned ||
            p.m_notHorizontal != q.m_notHorizontal || p.m_control.x != q.m_control.x ||
            p.m_control.y != q.m_control.y || p.m_end.x != q.m_end.x || p.m_end.y != q.m_end.y)
            return false;
    }
    return true;
}
