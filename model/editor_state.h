#pragma once

#include "model/fill_style_table.h"
#include "model/gradient.h"
#include "model/line_style_table.h"
#include "model/point_2d.h"

#include <array>
#include <memory>
#include <vector>

class CIdCollector;
class CMovieModel;
class CStageClipboard;

// The one process-wide object that ties the open movies to the editing commands: the registry of open
// movies and the current one, the stage and library clipboards, the current tool and drawing settings, the
// current stroke and fill that drawing and the style panels apply, the grid and the timeline options.
//
// The registry observes the open movies: each document owns its movie, registers it when it opens and
// unregisters it when it closes.
class CEditorState {
public:
    static constexpr size_t kPointBufferSize = 4000;
    // Stops the fill panel may hold; a gradient itself holds CGradient::kMaxStops (15), and every gradient
    // made from the current fill keeps only its first 15.
    static constexpr int kMaxStops = 32;
    // Undo steps recorded by stroke and fill changes.
    static constexpr int kStrokeUndoStep = 235;
    static constexpr int kFillUndoStep = 198;

    CEditorState();
    virtual ~CEditorState();
    CEditorState(const CEditorState&) = delete;
    CEditorState& operator=(const CEditorState&) = delete;

    // Deletes both clipboards, empties the registry and forgets the current movie.
    virtual void Clear();

    // Registry and current movie.
    void SetMovie(CMovieModel* movie) { m_currentMovie = movie; }
    CMovieModel* GetMovie() const { return m_currentMovie; }
    // Gives the movie the next serial number, makes it current and puts it first in the registry.
    CMovieModel* RegisterMovie(CMovieModel* movie);
    // RegisterMovie, then the first scene (its whole edit path) and the first snapshot, with an empty caption.
    CMovieModel* RegisterNewMovie(CMovieModel* movie);
    // Takes the movie out of the registry; false when it was not registered. The current movie is forgotten
    // when it is the one.
    bool UnregisterMovie(CMovieModel* movie);
    // The replacement takes the old movie's place in the registry. With deleteOld (its owner is about to
    // delete the old movie) it also takes the old serial number and, when the old movie was current, becomes
    // current, so that the current movie is never a deleted one. False, with nothing changed, when the old
    // movie is not registered.
    bool ReplaceMovie(CMovieModel* oldMovie, CMovieModel* replacement, bool deleteOld);
    // Newest first.
    std::vector<CMovieModel*> GetRegisteredMovies() const;

    // Clipboards. The library's Paste is enabled while a library clipboard is held.
    void ClearStageClipboard();
    void SetStageClipboard(std::unique_ptr<CStageClipboard> clipboard);
    CStageClipboard* GetStageClipboard() const { return m_stageClipboard.get(); }
    void ClearLibraryClipboard();
    void SetLibraryClipboard(std::unique_ptr<CIdCollector> bundle);
    CIdCollector* GetLibraryClipboard() const { return m_libraryClipboard.get(); }

    // Tool settings, mirrored into the current movie's tool options.
    void SetTool(int32_t tool, int32_t subTool);
    void SetDrawAsMode(int32_t mode);
    void SetLockCurrentTool(int32_t flag);
    void SetRectangleCornerRadius(int32_t radius);
    int32_t SetPolygonSides(int32_t sides);
    int32_t SetStarPoints(int32_t points);
    // Tool, sub-tool, corner radius, polygon sides and star points: the current movie's, or these.
    void GetToolSettings(int32_t& tool, int32_t& subTool, int32_t& cornerRadius, int32_t& polygonSides,
                         int32_t& starPoints) const;

    // Current stroke: each gives true when a stored value changed, and applies the stroke to the current
    // timeline's selection, recording an undo step when asked.
    // Width, colour and alpha are stored only while the stroke is on.
    bool SetStroke(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo);
    bool SetStrokeWidth(float width, bool undo);
    bool SetStrokeColour(uint32_t colour, bool undo);
    bool SetStrokeAlpha(uint8_t alpha, bool undo);
    // Applies the current stroke to the selection again, without an undo step.
    void ReapplyStroke();

    // Current fill: stores the kind and, by it, the colour (1), up to kMaxStops stops (2, 3: ratios and
    // colour words) or the bitmap reference (4), then the alpha, and applies the fill to the current
    // timeline's selection. Kind 0 applies at once and keeps the rest. True when a stored value changed.
    bool SetFill(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                 const int32_t* colours, int32_t bitmapRef, bool undo);
    bool SetFillAlpha(uint8_t alpha, bool undo);

    std::unique_ptr<CStageClipboard> m_stageClipboard;
    std::unique_ptr<CIdCollector> m_libraryClipboard;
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
    uint8_t m_snapMode = 0; // 0 and 1 none, 2 to the grid, 4 exact
    uint8_t m_screenDepth = 32;
    bool m_showEffectAndSoundNames = true;
    bool m_showTips = true;
    bool m_showAllElements = true;

private:
    void ApplyStroke(bool undo);
    void ApplyFill(bool undo);

    std::vector<CMovieModel*> m_movies; // newest first
};

// The editor's one editor state.
CEditorState& GetEditorState();
