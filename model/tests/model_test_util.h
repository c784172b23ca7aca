#pragma once

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Little-endian bytes as the archive writes them.
struct ByteWriter {
    Bytes b;
    ByteWriter& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    ByteWriter& U16(uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        return *this;
    }
    ByteWriter& I32(int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return *this;
    }
    ByteWriter& F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return I32(int32_t(bits));
    }
    ByteWriter& F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(uint8_t(bits >> (8 * k)));
        return *this;
    }
    ByteWriter& Str(const std::string& s) { // short strings: one length byte
        b.push_back(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& Raw(std::initializer_list<uint8_t> bytes) {
        b.insert(b.end(), bytes);
        return *this;
    }
};

// The bytes an object stores.
template <typename T> Bytes StoreBytes(T& object, int schema = 0) {
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    object.Serialize(ar, schema);
    ar.Close();
    return bytes;
}

// Loads a default-constructed object from the bytes; every byte must be consumed.
template <typename T> std::unique_ptr<T> LoadBytes(Bytes bytes, int schema = 0) {
    auto object = std::make_unique<T>();
    CArchive ar(CArchive::Mode::Load, bytes);
    object->Serialize(ar, schema);
    EXPECT_TRUE(ar.AtEnd()) << "bytes left after loading";
    return object;
}

// Storing what was loaded gives the same bytes: the reader and the writer visit the same fields.
template <typename T> void ExpectRoundTrip(T& object) {
    Bytes first = StoreBytes(object);
    auto loaded = LoadBytes<T>(first);
    EXPECT_EQ(StoreBytes(*loaded), first);
}

// Sets the old-format flag for a scope.
struct OldFormatScope {
    OldFormatScope() { SetOldFormatFlag(true); }
    ~OldFormatScope() { SetOldFormatFlag(false); }
};

// A test with a fresh current movie (one scene) and a recording message sink.
class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        movie = std::make_unique<CMovieModel>();
        GetEditorState().SetMovie(movie.get());
    }
    void TearDown() override { GetEditorState().Clear(); }

    CTimeline* AddScene() { return movie->CreateScene(""); }

    quarnel::RecordingMessageSink messages;
    std::unique_ptr<CMovieModel> movie;
};

// An instance showing the element, with a few placement values set.
inline std::unique_ptr<CInstance> MakeInstance(int32_t kindIndex, int32_t elementId) {
    auto inst = std::make_unique<CInstance>();
    inst->m_refs.emplace_back(kindIndex, elementId);
    return inst;
}
