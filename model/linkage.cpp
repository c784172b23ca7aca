/*
 * Holds the export settings that library items, images and sounds carry: sets them directly or
 * from one short text, streams and compares them, and checks a movie for an identifier already in
 * use.
 */
#include "model/linkage.h"

#include "model/bitmap_element.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/sound_element.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

void CLinkage::Set(int32_t type, const std::string& identifier, const std::string& url, const std::string& className,
                   int32_t exportInFirstFrame) {
    m_type = type;
    m_identifier = identifier;
    m_url = url;
    m_className = className;
    m_exportInFirstFrame = exportInFirstFrame;
}

// The first non-blank character is the first-frame flag and the rest the identifier: " 1Ball "
// gives 1 and Ball, "0Ball" gives 0 and Ball. Blank text changes the type alone, leaving the other
// fields as they were.
void CLinkage::ParseFrom(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin == end) {
        m_type = None;
        return;
    }
    m_type = Export;
    m_identifier = text.substr(begin + 1, end - begin - 1);
    m_className.clear();
    m_url.clear();
    m_exportInFirstFrame = text[begin] == '1' ? 1 : 0;
}

// The class name goes before the URL here, the reverse of Set's parameters; loading depends on
// this order.
void CLinkage::Serialize(CArchive& ar, int) {
    ar.Field(m_type);
    ar.Field(m_identifier);
    ar.Field(m_className);
    ar.Field(m_url);
    ar.Field(m_exportInFirstFrame);
}

bool CLinkage::operator==(const CLinkage& other) const {
    return m_type == other.m_type && m_exportInFirstFrame == other.m_exportInFirstFrame &&
           m_identifier == other.m_identifier && m_className == other.m_className && m_url == other.m_url;
}

void SerializeLinkage(CArchive& ar, int schema, OnDemand<CLinkage>& linkage) {
    linkage.Serialize(
        ar, [schema](CArchive& a, CLinkage& l) { l.Serialize(a, schema); },
        [](const CLinkage& l) { return l.StoresDefaults(); });
}

// The linkage passed as except is skipped by address, so an item can keep its own identifier; one
// of type None never counts, even with an identifier left in it.
bool IsLinkageIdentifierTaken(const CMovieModel& movie, const std::string& identifier, const CLinkage* except) {
    auto uses = [&](const CLinkage& linkage) {
        return &linkage != except && linkage.m_type != CLinkage::None && linkage.m_identifier == identifier;
    };
    for (const auto& item : movie.m_libraryItems)
        if (uses(*item->m_linkage))
            return true;
    for (const auto& image : movie.m_images)
        if (uses(image->m_linkage))
            return true;
    for (const auto& sound : movie.m_sounds)
        if (uses(sound->m_linkage))
            return true;
    return false;
}
