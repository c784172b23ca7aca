#pragma once

// Movies the writer and reader tests make for themselves, and a readable listing of tag streams.

#include "swf/model/button.h"
#include "swf/model/morph_shape.h"
#include "swf/model/movie.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/model/video.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/tag_catalogue.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace swftest {

using namespace SWFMovieData;

// A movie with its property and helpers that add symbols, scenes, layers, frames and placements.
struct TestMovie {
    std::unique_ptr<CMovie> movie = std::make_unique<CMovie>();

    TestMovie() { movie->m_property = std::make_unique<CMovieProperty>(); }
    CMovieProperty& Property() { return *movie->m_property; }
    CSymbol& At(int index) { return *Property().m_symbols.at(size_t(index) - 1); }

    template <class T> int Add(std::unique_ptr<T> symbol) { return int(Property().AddSymbol(std::move(symbol))); }

    // A w x h twips rectangle filled with the colour, its top left corner at the origin.
    int AddRectangle(uint32_t rgba, int32_t w = 400, int32_t h = 400) {
        auto shape = std::make_unique<CShape>();
        FillStyleRecord fill;
        fill.red = uint8_t(rgba >> 24);
        fill.green = uint8_t(rgba >> 16);
        fill.blue = uint8_t(rgba >> 8);
        fill.alpha = uint8_t(rgba);
        shape->m_fillStyles.push_back(fill);
        shape->m_styleSets.push_back({0, 0, 1});
        shape->m_points = {Point(0, 0, ShapePoint::kMoveTo, 1), Point(w, 0), Point(w, h), Point(0, h), Point(0, 0)};
        return Add(std::move(shape));
    }

    static ShapePoint Point(int32_t x, int32_t y, uint8_t flags = 0, uint16_t styleSet = 0) {
        ShapePoint p;
        p.x = x;
        p.y = y;
        p.flags = flags;
        p.styleSet = styleSet;
        return p;
    }

    CMovieClip& AddScene() {
        movie->m_scenes.push_back(std::make_unique<CMovieClip>());
        return *movie->m_scenes.back();
    }

    // A sprite symbol; its index through `index`.
    CMovieClip& AddSprite(int& index) {
        auto clip = std::make_unique<CMovieClip>();
        clip->m_isSprite = true;
        CMovieClip& ref = *clip;
        index = Add(std::move(clip));
        return ref;
    }
};

inline LayerRecord& AddLayer(CMovieClip& clip, int32_t frameCount, int32_t flags = LayerRecord::kNormal) {
    auto layer = std::make_unique<LayerRecord>();
    layer->name = "Layer " + std::to_string(clip.m_layers.size() + 1);
    layer->flags = flags;
    layer->frameCount = frameCount;
    clip.m_layers.push_back(std::move(layer));
    return *clip.m_layers.back();
}

inline FrameRecord& AddFrame(LayerRecord& layer, int32_t startFrame, int32_t tweenKind = FrameRecord::kKeyframe) {
    auto record = std::make_unique<FrameRecord>();
    record->startFrame = startFrame;
    record->tweenKind = tweenKind;
    layer.frames.push_back(std::move(record));
    return *layer.frames.back();
}

inline MatrixRecord Translation(float x, float y) {
    MatrixRecord m;
    m.translateX = x;
    m.translateY = y;
    return m;
}

inline PlaceRecord& AddPlacement(FrameRecord& frame, int32_t symbolIndex, std::optional<MatrixRecord> matrix = {},
                                 std::string name = {}) {
    auto placement = std::make_unique<PlaceRecord>();
    placement->symbolIndex = symbolIndex;
    placement->matrix = matrix;
    placement->instanceName = std::move(name);
    frame.placements.push_back(std::move(placement));
    return *frame.placements.back();
}

// --- tag streams

inline std::vector<uint8_t> Joined(const BufManager& pieces) {
    std::vector<uint8_t> bytes(size_t(pieces.TotalLength()));
    pieces.CopyTo(bytes.data());
    return bytes;
}

inline std::vector<TagRecord> Records(const uint8_t* data, size_t size) {
    std::vector<TagRecord> records;
    size_t offset = 0;
    TagRecord r;
    while (offset < size && ReadTagRecord(data, size, offset, r)) {
        records.push_back(r);
        offset += r.headerSize + r.length;
    }
    return records;
}

// One line per tag: its class name, and for the display-list and control tags their fields:
//   PlaceObject2 d1 c2 move ratio=3 clip=5 matrix ctx name=x; RemoveObject2 d1; FrameLabel "a".
inline std::string Describe(const TagRecord& r, int version = 7) {
    std::unique_ptr<TagBase> tag = MakeTag(r);
    std::ostringstream s;
    s << tag->GetName();
    if (auto* place = dynamic_cast<TagPlaceObject2*>(tag.get())) {
        place->Read(version);
        s << " d" << place->m_depth;
        if (place->m_hasCharacter)
            s << " c" << place->m_characterId;
        if (place->m_move)
            s << " move";
        if (place->m_hasRatio)
            s << " ratio=" << place->m_ratio;
        if (place->m_hasClipDepth)
            s << " clip=" << place->m_clipDepth;
        if (place->m_hasMatrix)
            s << " matrix";
        if (place->m_hasColorTransform)
            s << " ctx";
        if (place->m_hasName)
            s << " name=" << place->m_name;
    } else if (auto* remove = dynamic_cast<TagRemoveObject2*>(tag.get())) {
        remove->ReadBody();
        s << " d" << remove->m_depth;
    } else if (auto* label = dynamic_cast<TagFrameLabel*>(tag.get())) {
        std::string text;
        label->GetLabel(text, version);
        s << " \"" << text << "\"";
    } else if (auto* exports = dynamic_cast<TagExportAssets*>(tag.get())) {
        exports->Read(version);
        for (const auto& e : exports->m_entries)
            s << " " << e.characterId << "=" << e.name;
    } else if (r.code == 12) {
        // Frame actions by their bytes, so that their order shows.
        for (uint32_t i = 0; i < r.length; ++i) {
            static const char digits[] = "0123456789ABCDEF";
            s << ' ' << digits[r.Body()[i] >> 4] << digits[r.Body()[i] & 15];
        }
    } else if (dynamic_cast<CDefinitionTag*>(tag.get()) && r.length >= 2) {
        s << " #" << (r.Body()[0] | r.Body()[1] << 8);
    }
    return s.str();
}

inline std::vector<std::string> Describe(const uint8_t* data, size_t size, int version = 7) {
    std::vector<std::string> lines;
    for (const TagRecord& r : Records(data, size))
        lines.push_back(Describe(r, version));
    return lines;
}

inline std::vector<std::string> Describe(const std::vector<uint8_t>& bytes, int version = 7) {
    return Describe(bytes.data(), bytes.size(), version);
}

// --- files

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The whole file uncompressed (header included).
inline std::vector<uint8_t> Uncompressed(const std::vector<uint8_t>& file) {
    if (file.size() < 8 || file[0] != 'C')
        return file;
    const uint32_t length = uint32_t(file[4] | file[5] << 8 | file[6] << 16) | uint32_t(file[7]) << 24;
    std::vector<uint8_t> out(length);
    std::copy(file.begin(), file.begin() + 8, out.begin());
    uLongf size = length - 8;
    uncompress(out.data() + 8, &size, file.data() + 8, uLong(file.size() - 8));
    out.resize(8 + size);
    return out;
}

// The header's frame count of an uncompressed file image.
inline int HeaderFrameCount(const std::vector<uint8_t>& plain) {
    const size_t rect = (5 + 4 * size_t(plain.at(8) >> 3) + 7) / 8;
    return plain.at(8 + rect + 2) | plain.at(8 + rect + 3) << 8;
}

// The tags of a SWF file, behind its header fields.
inline std::vector<std::string> FileTags(const std::vector<uint8_t>& file) {
    const std::vector<uint8_t> plain = Uncompressed(file);
    if (plain.size() < 9)
        return {};
    const int nbits = plain[8] >> 3;
    const size_t rect = (5 + 4 * size_t(nbits) + 7) / 8;
    const size_t start = 8 + rect + 4;
    return start <= plain.size() ? Describe(plain.data() + start, plain.size() - start, plain[3])
                                 : std::vector<std::string>{};
}

// The player a projector is made from, beside the library: the launcher when it is built, else a
// stand-in made for the scope. Tests of several programs may run at once, so a lock file serialises
// them while one uses the player.
struct ProjectorPlayer {
    std::filesystem::path path;
    bool standIn = false;
    int lock = -1;

    ProjectorPlayer(const std::filesystem::path& player, size_t standInSize) : path(player) {
        lock = ::open((player.parent_path() / ".quarnel-player-test.lock").c_str(), O_CREAT | O_RDWR, 0644);
        if (lock >= 0)
            ::flock(lock, LOCK_EX);
        standIn = !std::filesystem::exists(player);
        if (standIn) {
            std::ofstream out(player, std::ios::binary);
            out << std::string(standInSize, '\x7F');
        }
    }
    ~ProjectorPlayer() {
        if (standIn) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        if (lock >= 0)
            ::close(lock);
    }
    // Takes the stand-in away for a while (no effect on a real launcher).
    void Hide() {
        if (standIn) {
            std::error_code ec;
            std::filesystem::rename(path, path.string() + ".hidden", ec);
        }
    }
    void Show() {
        if (standIn) {
            std::error_code ec;
            std::filesystem::rename(path.string() + ".hidden", path, ec);
        }
    }
};

// A folder of its own for a test's files, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "swf-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

} // namespace swftest
