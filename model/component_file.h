#pragma once

#include "model/linkage.h"
#include "model/model_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

class CBitmapElement;
class CFillStyle;
class CInstance;
class CLineStyle;
class CMovieModel;
class CShapeElement;
class CSoundElement;
class CTextElement;
class CTimeline;

// What moves items between movies: one id map per item kind (source id → target id, or an id to itself
// where the maps are used as sets), the top item, the movie worked on and the schema handed to every
// nested Serialize. Its own Serialize is the 16-byte header of component files.
class CTransferBase {
public:
    using IdMap = std::map<int32_t, int32_t>;

    // The magics of the component formats: this system's, and the two older ones that are still read.
    static constexpr char kMagic[4] = "QNC";
    // Build 7 goes with schema 1 (text runs with their opacity, texts with their tab stops), build 8 with
    // schema 2 (layer depths, script order, shape bounds and sound linkage kept from an imported SWF), so that a reader
    // that knows only an earlier build and schema refuses the file instead of misreading it.
    static constexpr uint8_t kMajor = 1, kMinor = 0, kBuild = 8;
    // After the ten groups, only when there is any: the runtime-sharing linkage the records do not carry (a
    // symbol's or a text's is its library item's, a sound's is kept outside its record). The tag, int32
    // count, then for each: int32 kind index, int32 id (as in the file), the linkage record. A file without
    // it is the format as it always was, and a reader that stops after the groups reads every file.
    static constexpr char kLinkageTag[4] = {'L', 'N', 'K', '1'};

    explicit CTransferBase(CMovieModel* movie) : m_movie(movie) {}
    virtual ~CTransferBase() = 0;
    CTransferBase(const CTransferBase&) = delete;
    CTransferBase& operator=(const CTransferBase&) = delete;

    // Writes a component file of the item with everything it uses; 1 on success. 0 here.
    virtual int SaveComponent(const std::string& path, int32_t kindIndex, int32_t id);
    // Reads a component file into the movie; 1 on success. 0 here.
    virtual int Load(const std::string& path, int32_t* kindIndex, int32_t* itemId);
    // The header, both ways (WriteModelFileHeader).
    virtual void Serialize(CArchive& ar);

    // Storing: the header of this system's format. Loading: clears the old-format flag, reads the header,
    // takes its schema and refuses (archive error of cause 5) a magic or version CheckModelFileHeader
    // refuses.
    void WriteModelFileHeader(CArchive& ar);
    // Whether a header's magic (any case) and version are read; sets the old-format flag as soon as an
    // older magic matches, even when its version is then refused.
    static bool CheckModelFileHeader(const char magic[3], uint8_t major, uint8_t minor, uint8_t build);

    // The map of an element kind index (1 shape ... 8 graphic); null for kinds without one.
    IdMap* MapOfKind(int32_t kindIndex);
    const IdMap* MapOfKind(int32_t kindIndex) const;
    // The mapped id, 0 for a missing key. A miss records nothing: a map keeps only the items that came.
    static int32_t Lookup(const IdMap& map, int32_t key);
    // The same through the map of a kind index; 0 for kinds without a map.
    int32_t LookupKind(int32_t kindIndex, int32_t key);

    CMovieModel* GetMovie() const { return m_movie; }
    int GetSchema() const { return m_schema; }

    IdMap m_groups;
    IdMap m_buttons;
    IdMap m_movieClips;
    IdMap m_graphics;
    IdMap m_shapes;
    IdMap m_texts;
    IdMap m_images;
    IdMap m_sounds;
    IdMap m_fillStyles;
    IdMap m_lineStyles;
    int32_t m_itemKind = 0;
    int32_t m_itemId = 0; // the source id in a file; after loading, the new id
    std::string m_itemName;

protected:
    CMovieModel* m_movie;
    int m_schema = -1;
};

// Reads component files into a movie: every item of the file joins the movie under a new id, every
// reference inside the items follows, and the texts and symbols get library items.
//
// The file is read whole before the movie is touched: a truncated or damaged file leaves the movie exactly
// as it was (the items read are held aside until the last byte is in, and only then handed to the movie).
class CModelFile : public CTransferBase {
public:
    explicit CModelFile(CMovieModel* movie);
    ~CModelFile() override;

    int SaveComponent(const std::string& path, int32_t kindIndex, int32_t id) override;
    // 1 with the top item's kind index and new id; 0 after the file or archive error was shown.
    int Load(const std::string& path, int32_t* kindIndex, int32_t* itemId) override;
    // Loading: the header, then the body, which joins the movie once all of it was read. Storing: the
    // header, then the write-only error (cause 4): component files are written by CItemTransfer.
    void Serialize(CArchive& ar) override;
    // Load from bytes in memory, with the same result and reports.
    int LoadBytes(std::span<const uint8_t> bytes, int32_t* kindIndex, int32_t* itemId);

private:
    struct Body;

    void ReadBody(CArchive& ar, Body& body);
    void AddToMovie(Body& body);
    void RemapReferences();
    void AddLibraryItems();
    void ApplyLinkages();
    int Finish(int32_t* kindIndex, int32_t* itemId);

    // What this file added to the movie, by new id. A damaged file may give two items one id, so the maps
    // alone would miss the earlier one.
    std::set<int32_t> m_addedFillStyles;
    std::vector<int32_t> m_addedShapes, m_addedTexts;
    std::vector<int32_t> m_addedGraphics, m_addedGroups, m_addedButtons, m_addedMovieClips;
    // The linkage the file carried for its items, by kind index and id as the file names them.
    std::vector<std::pair<std::pair<int32_t, int32_t>, CLinkage>> m_linkages;
};
