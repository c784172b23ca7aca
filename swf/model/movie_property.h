#pragma once

#include "swf/model/symbol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace SWFMovieData {

// The movie-wide settings of a SWF-side movie and the list of every library symbol. Symbols are
// addressed by their 1-based position in the list (the symbol index); null entries are allowed and
// every walker skips them.
class CMovieProperty {
public:
    using SymbolList = std::vector<std::unique_ptr<CSymbol>>;

    CMovieProperty() = default;
    // Deletes the symbols last first.
    ~CMovieProperty();
    CMovieProperty(const CMovieProperty&) = delete;
    CMovieProperty& operator=(const CMovieProperty&) = delete;

    // Room for count symbols without changing the list; the capacity afterwards.
    size_t Reserve(size_t count);
    // Takes the symbol and returns the new count, which is its symbol index.
    size_t AddSymbol(std::unique_ptr<CSymbol> symbol);

    uint32_t m_background = 0x00FFFFFF; // red in the lowest byte, then green, then blue
    float m_frameRate = 12.0f;
    int32_t m_width = 8000;  // twips
    int32_t m_height = 6000; // twips
    int32_t m_xOrigin = 0;   // Xmin of the frame RECT read (never written)
    int32_t m_yOrigin = 0;   // Ymin of the frame RECT read
    uint8_t m_version = 7;
    uint8_t m_compress = 1;            // 1 "CWS", 0 "FWS"
    uint8_t m_actionScriptVersion = 2; // carried for the editor; nothing here interprets it
    int32_t m_soundRate = 44100;       // Hz
    int32_t m_soundBitRate = 96;       // kbit/s
    int32_t m_soundChannels = 2;
    int32_t m_jpegQuality = 95;
    SymbolList m_symbols;
};

} // namespace SWFMovieData
