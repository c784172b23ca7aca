#pragma once

#include "swf/model/rare_fields.h"
#include "swf/tags/tag_base.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The SWF-side movie: what the editor's builder fills for the writer and what the reader returns.
// Other records refer to a symbol by its 1-based position in the movie's symbol list (its symbol
// index); the writer gives each symbol its character id when it writes the definition.
namespace SWFMovieData {

enum SymbolKind : int32_t {
    kShape = 0,
    kMovieClip = 1,
    kButton = 2,
    kTextField = 3,
    kSound = 4,
    kPicture = 5,
    kVideo = 6,
    kMorphShape = 7,
    kFontRecord = 8,
    kPlainSymbol = 9,
};

// The base of every library item. A symbol read from a file owns the tag it was read from.
class CSymbol {
public:
    explicit CSymbol(std::unique_ptr<TagBase> definition = nullptr);
    virtual ~CSymbol();
    CSymbol(const CSymbol&) = delete;
    CSymbol& operator=(const CSymbol&) = delete;

    virtual int32_t GetKind() const { return kPlainSymbol; }
    // Only movie clips answer from their flag.
    virtual bool IsExported() const { return false; }

    // Appends a character id that the definition refers to, unless the list holds it already.
    void AddDependency(int32_t id);
    // Takes the stored definition tag (the one the symbol was read from).
    void SetDefinition(std::unique_ptr<TagBase> tag) { m_definition = std::move(tag); }
    TagBase* GetDefinition() const { return m_definition.get(); }

    int32_t m_kind = kPlainSymbol;
    uint16_t m_id = 0;
    std::vector<int32_t> m_dependencies;
    // Beside a long dependency list (a timeline placing many characters): which ids 0 to 65535 it holds.
    std::unique_ptr<std::vector<uint64_t>> m_dependencySet;
    // Empty, or a timing marker and the linkage name: "0" exports right after the definition,
    // "1" in the movie's ExportAssets. Most symbols have none.
    RareText m_exportName;
    std::unique_ptr<TagBase> m_definition;

protected:
    CSymbol(int32_t kind, std::unique_ptr<TagBase> definition);
};

// The symbol holding character id `id` in a list read from a file, which keeps the symbol of id n at
// position n: positions n - 1, n and n + 1 are tried first, then the whole list. Null when none holds it.
CSymbol* FindSymbolById(std::span<const std::unique_ptr<CSymbol>> symbols, uint32_t id);

} // namespace SWFMovieData
