#pragma once

#include "model/fill_style_table.h"
#include "model/gradient.h"
#include "model/line_style_table.h"
#include "model/point_2d.h"

#include <array>
#include <vector>

class CMovieModel;

// The one process-wide object that ties the open movies to the editing commands: the registry of open
// movies and the current one, the current tool and drawing settings, the current stroke and fill, and the
// timeline display options. The clipboards and the stroke and fill setters that apply to the selection
// arrive with the editing operations.
class CEditorState {
public:
    static constexpr size_t kPointBufferSize = 4000;
    static constexpr int kMaxStops = 32;

    CEditorState();
    virtual ~CEditorState();
    CEditorState(const CEditorState&) = delete;
    CEditorState& operator=(const CEditorState&) = delete;

    // Empties the registry and forgets the current movie. The documents own their movies.
    virtual void Clear();

    void SetMovie(CMovieModel* movie) { m_currentMovie = movie; }
    CMovieModel* GetMovie() const { return m_currentMovie; }
    // Gives the movie the next serial number, makes it current and puts it first in the registry.
    void RegisterMovie(CMovieModel* movie);
    // RegisterMovie, then the first scene (its whole edit path) and the first snapshot.
    CMovieModel* RegisterNewMovie(CMovieModel* movie);
    // False when it was not registered; the current movie is forgotten when it is the one.
    bool UnregisterMovie(CMovieModel* movie);
    const std::vector<CMovieModel*>& GetRegisteredMovies() const { return m_movies; }

    // Tool settings, mirrored into the current movie.
    void SetTool(int32_t tool, int32_t subTool);
    void SetDrawAsMode(int32_t mode);
    void SetLockCurrentTool(int32_t flag);

    std::vector<CMovieModel*> m_movies; // newest first
    int32_t m_movieCounter = 0;
    CMovieModel* m_currentMovie = nullptr;
    CFillStyleTable m_fillStyles; // used while no movie is current
    CLineStyleTable m_lineStyles;
    std::vector<CPoint2D> m_pointBuffer;
    int32_t m_tool = 1;
    int32_t m_subTool = 0;
    int32_t m_drawAsMode = 0;
    int32_t m_cornerRadius = 1;
    int32_t m_polygonSides = 6;
    int32_t m_starPoints = 5;
    int32_t m_lockCurrentTool = 0;
    int32_t m_strokeOn = 1;
    float m_strokeWidth = 1.0f;
    uint32_t m_strokeColour = 0xFF00FF;
    uint8_t m_strokeAlpha = 100;
    int32_t m_fillKind = 1; // 0 none, 1 solid, 2 linear, 3 radial, 4 bitmap
    uint32_t m_fillColour = 0xFFFF00;
    uint8_t m_fillAlpha = 100;
    int32_t m_stopCount = 0;
    std::array<CGradientStop, kMaxStops> m_stops;
    int32_t m_bitmapRef = 0;
    bool m_showGrid = false;
    uint32_t m_gridColour = 0xC0C0C0;
    uint8_t m_gridWidth = 24;
    uint8_t m_gridHeight = 24;
    uint8_t m_snapMode = 0;
    uint8_t m_screenDepth = 32;
    bool m_showEffectAndSoundNames = true;
    bool m_showTips = true;
    bool m_showAllElements = true;
};

// The editor's one editor state.
CEditorState& GetEditorState();
