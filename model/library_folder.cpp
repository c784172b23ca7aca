/*
 * Keeps the library folder tree linked in both directions: a folder owns its children, and a child
 * points back to its parent without owning it. AppendChild and DetachChild change both sides
 * together, which Depth and Outermost rely on when they climb and Height when it descends. Clone
 * and Serialize handle one folder's own fields, so neither carries the links.
 */
#include "model/library_folder.h"

#include "model/model_strings.h"

#include <algorithm>

std::unique_ptr<CLibraryFolder> CLibraryFolder::Clone() const {
    auto copy = std::make_unique<CLibraryFolder>(m_name, m_id);
    copy->m_parentId = m_parentId;
    copy->m_firstValue = m_firstValue;
    copy->m_secondValue = m_secondValue;
    return copy;
}

// Links the pointer but leaves m_parentId as it was; the child must not be null.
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

size_t CLibraryFolder::Depth() const {
    size_t depth = 0;
    for (const CLibraryFolder* f = this; f->m_parent; f = f->m_parent)
        ++depth;
    return depth;
}

size_t CLibraryFolder::Height() const {
    size_t height = 0;
    // Each entry pairs a folder with its depth counted from this one, so a child and a grandchild
    // enter as 2 and 3 and the result is 3.
    std::vector<std::pair<const CLibraryFolder*, size_t>> open{{this, 1}};
    while (!open.empty()) {
        const auto [folder, depth] = open.back();
        open.pop_back();
        height = std::max(height, depth);
        for (const auto& child : folder->m_children)
            open.emplace_back(child.get(), depth + 1);
    }
    return height;
}

const CLibraryFolder& CLibraryFolder::Outermost() const {
    const CLibraryFolder* f = this;
    // Stops one step below the root; the root itself, having no parent, returns itself.
    while (f->m_parent && f->m_parent->m_parent)
        f = f->m_parent;
    return *f;
}

void CLibraryFolder::Serialize(CArchive& ar, int) {
    ar.Field(m_id);
    ar.Field(m_parentId);
    ar.Field(m_name);
    ar.Field(m_firstValue);
    ar.Field(m_secondValue);
}

std::string FoldersNestedTooDeeplyMessage(const CLibraryFolder& folder) {
    const std::string_view pattern(ModelStrings::kFoldersNestedTooDeeply);
    const size_t at = pattern.find("%s");
    const std::string text =
        std::string(pattern.substr(0, at)) + folder.Outermost().m_name + std::string(pattern.substr(at + 2));
    return ModelStrings::FormatPattern(text, int64_t(kMaxFolderNesting));
}
