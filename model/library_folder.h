#pragma once

#include "model/model_object.h"

#include <cstddef>
#include <string>
#include <vector>

// The longest chain of folders a movie holds (a folder directly under the root is 1 deep), as symbols nest
// at most kMaxSymbolNesting: deeper chains only come from crafted files, and a movie that holds none is
// never refused for it.
inline constexpr size_t kMaxFolderNesting = 256;

// A node of a movie's library folder tree. The movie embeds the root (id 0, no name), which is never shown.
class CLibraryFolder : public CModelObject {
public:
    explicit CLibraryFolder(const std::string& name = {}, int32_t id = 0) : m_id(id), m_name(name) {}

    // Id, parent id, name and the two values; no links.
    std::unique_ptr<CLibraryFolder> Clone() const;
    // Appends a child and makes this folder its parent.
    CLibraryFolder* AppendChild(std::unique_ptr<CLibraryFolder> child);
    // Takes a child out of the list; null when it is not a child.
    std::unique_ptr<CLibraryFolder> DetachChild(CLibraryFolder* child);

    const std::vector<std::unique_ptr<CLibraryFolder>>& GetChildren() const { return m_children; }
    CLibraryFolder* GetParent() const { return m_parent; }
    // How deep the folder lies: 1 directly under the root, 0 for the root (or a folder in no tree).
    size_t Depth() const;
    // The longest chain of folders from this one down, itself counted: 1 without children. A walk with
    // its own stack.
    size_t Height() const;
    // The folder below the root that this one lies in (itself when it hangs from the root).
    const CLibraryFolder& Outermost() const;

    // int32 id; int32 parent id; string name; int32 first value; int32 second value.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_id = 0;
    int32_t m_parentId = 0; // 0 directly under the root
    std::string m_name;
    void* m_panelHandle = nullptr; // the library panel's row; never stored
    int32_t m_firstValue = 0;
    int32_t m_secondValue = 0;

private:
    friend class CMovieModel;
    std::vector<std::unique_ptr<CLibraryFolder>> m_children;
    CLibraryFolder* m_parent = nullptr;
};

// The report of a chain of folders deeper than kMaxFolderNesting, naming the outermost folder of the chain.
std::string FoldersNestedTooDeeplyMessage(const CLibraryFolder& folder);
