#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitmapElement;
class CMovieModel;
class CShapeElement;
class CTimeline;

// The size and outline of a picture-filled rectangle: line style id, half width, half height (movie units).
struct ShapeBox {
    int32_t lineStyleId = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
};

// A new movie with default settings and one empty-named scene, which is its current timeline and the only
// entry of its edit path.
std::unique_ptr<CMovieModel> CreateNewMovie();

// The base of every movie builder (the template builders and the effect engine). It holds the movie under
// construction; a movie it creates is the model's current movie while the builder lives, since several
// model operations that take no movie act on the current one.
//
// The model is one library shared by the editor and every plug-in, so the current-movie pointer is the
// editor's too: the builder clears it at its end only when it set it itself and the pointer still names
// its movie, and leaves the editor's current movie alone otherwise.
class CTemplateBuilder {
public:
    // With a movie: holds it and leaves the current movie as it is. Without: creates a movie, owns it and
    // makes it current.
    explicit CTemplateBuilder(CMovieModel* movie);
    virtual ~CTemplateBuilder();
    CTemplateBuilder(const CTemplateBuilder&) = delete;
    CTemplateBuilder& operator=(const CTemplateBuilder&) = delete;

    CMovieModel* GetMovie() const { return m_movie; }
    // Hands the movie this builder created to the caller (null when it was given one, or already handed
    // on). The builder keeps using it; the current-movie pointer is still cleared at the builder's end.
    std::unique_ptr<CMovieModel> TakeCreatedMovie();

    // A rectangle filled with the picture (a new bitmap fill style in the movie), added to the movie's
    // shapes. Without a box its half sizes are the picture's pixel size div 2 and it has no outline; a box
    // gives the half sizes and the line style. Null for a null picture or without a movie.
    CShapeElement* AddBitmapShape(const CBitmapElement* picture, const ShapeBox* box);

    // The name of the first library item that shows the element (kind index and element id); empty for
    // shapes (kind 1), for a missing item, or without a movie.
    std::string GetLibraryItemName(int32_t elementId, int32_t kindIndex) const;

    // Copies library names into the symbol timelines of one kind and into the instances inside them that
    // show library items. Stops with false at the first timeline whose item has no name (the ones before
    // it keep their new names).
    bool SyncSymbolNames(const std::vector<std::unique_ptr<CTimeline>>& timelines, int32_t kindIndex);
    // Movie clips (kind 4), then buttons (3), then graphics (8); false without a movie or at the first
    // failing list.
    bool SyncAllSymbolNames();

protected:
    CMovieModel* m_movie = nullptr;

private:
    std::unique_ptr<CMovieModel> m_createdMovie;
    CMovieModel* m_madeCurrent = nullptr; // the movie this builder made current, if any
};
