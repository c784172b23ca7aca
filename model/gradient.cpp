/*
 * Compares gradients by their stops in use, but stores every stop slot so that the record keeps
 * one length.
 */
#include "model/gradient.h"

void CGradientStop::Serialize(CArchive& ar, int) {
    ar.Field(m_ratio);
    ar.Field(m_colour);
}

bool CGradient::IsEqual(const CGradient& other) const {
    if (m_modeA != other.m_modeA || m_modeB != other.m_modeB || m_stopCount != other.m_stopCount)
        return false;
    // The counts are equal here, so one limit serves both gradients; stops beyond it may differ.
    for (int k = 0; k < UsedStops(); ++k)
        if (!(m_stops[k] == other.m_stops[k]))
            return false;
    return true;
}

void CGradient::Serialize(CArchive& ar, int schema) {
    ar.Field(m_modeA);
    ar.Field(m_modeB);
    ar.Field(m_stopCount);
    for (auto& stop : m_stops)
        stop.Serialize(ar, schema);
    // A count beyond the 15 stops a gradient holds comes only from a damaged file.
    if (ar.IsLoading() && m_stopCount > kMaxStops)
        m_stopCount = kMaxStops;
}
