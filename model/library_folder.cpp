#include "model/library_folder.h"

#include <algorithm>

std::unique_ptr<CLibraryFolder> CLibraryFolder::Clone() const {
    auto copy = std::make_unique<CLibraryFolder>(m_name, m_id);
    copy->m_parentId = m_parentId;
    copy->m_firstValue = m_firstValue;
    copy->m_secondValue = m_secondValue;
    return copy;
}

CLibraryFolder* CLibraryFolder::AppendChild(std::unique_ptr<CLibraryFolder> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::unique_ptr<CLibraryFolder> CLibraryFolder::DetachChild(CLibraryFolder* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    auto out = std::move(*it);
    m_children.erase(it);
    out->m_parent = nullptr;
    return out;
}

void CLibraryFolder::Serialize(CArchive& ar, int) {
    ar.Field(m_id);
    ar.Field(m_parentId);
    ar.Field(m_name);
    ar.Field(m_firstValue);
    ar.Field(m_secondValue);
}
