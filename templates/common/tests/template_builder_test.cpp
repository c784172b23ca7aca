/*
 * Runs the builder base against real movie models: who owns the current-movie pointer, how a
 * picture becomes a rectangle, and how library names reach symbols and instances. The pointer
 * tests change editor state shared by the whole process, so they open with a scope object that
 * restores it. The naming tests share one fixture movie with a clip and a graphic, and the failing
 * case adds one more clip to it.
 */
#include "templates/common/template_builder.h"

#include "model/bitmap_element.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/movie_model.h"
#include "platform/image.h"

#include <gtest/gtest.h>

namespace {

// Leaves the editor's current movie as the test found it.
struct CurrentMovieScope {
    // Read at construction, so the scope has to be declared before the test sets a movie of its
    // own.
    CMovieModel* saved = GetEditorState().GetMovie();
    ~CurrentMovieScope() { GetEditorState().SetMovie(saved); }
};

TEST(TemplateBuilder, AMovieOfItsOwnIsCurrentWhileTheBuilderLives) {
    CurrentMovieScope scope;
    GetEditorState().SetMovie(nullptr);
    // Declared outside the block, so the movie outlives its builder.
    std::unique_ptr<CMovieModel> kept;
    {
        CTemplateBuilder builder(nullptr);
        ASSERT_NE(builder.GetMovie(), nullptr);
        EXPECT_EQ(GetEditorState().GetMovie(), builder.GetMovie());
        EXPECT_EQ(builder.GetMovie()->m_scenes.size(), 1u);
        kept = builder.TakeCreatedMovie();
        EXPECT_EQ(kept.get(), builder.GetMovie());
    }
    // The movie is still alive in kept here: the pointer is cleared by the builder's end, not by
    // the movie's.
    EXPECT_EQ(GetEditorState().GetMovie(), nullptr);
    EXPECT_EQ(kept->m_scenes.size(), 1u);
}

TEST(TemplateBuilder, LeavesTheEditorsCurrentMovieAlone) {
    CurrentMovieScope scope;
    CMovieModel editors;
    GetEditorState().SetMovie(&editors);
    {
        // Declared before the builder, so it is destroyed after it and the builder's destructor
        // never sees a dead movie.
        CMovieModel given;
        CTemplateBuilder builder(&given);
        EXPECT_EQ(builder.GetMovie(), &given);
        EXPECT_EQ(GetEditorState().GetMovie(), &editors);
        EXPECT_EQ(builder.TakeCreatedMovie(), nullptr);
    }
    EXPECT_EQ(GetEditorState().GetMovie(), &editors);
    // A builder that made its own movie current, whose movie the editor replaced meanwhile, leaves the
    // editor's choice in place.
    {
        CTemplateBuilder builder(nullptr);
        GetEditorState().SetMovie(&editors);
    }
    EXPECT_EQ(GetEditorState().GetMovie(), &editors);
}

TEST(TemplateBuilder, PicturesBecomeFilledRectangles) {
    CMovieModel movie;
    CTemplateBuilder builder(&movie);
    EXPECT_EQ(builder.AddBitmapShape(nullptr, nullptr), nullptr);
    // Half sizes are the pixel sizes div 2: 101 gives 50, 1 gives 0.
    auto picture = std::make_unique<CBitmapElement>();
    ASSERT_TRUE(picture->SetImage(quarnel::Image(101, 1, 0xFF336699)));
    const int32_t pictureId = movie.AddImage(std::move(picture));
    const CBitmapElement* added = movie.FindImage(pictureId);
    CShapeElement* natural = builder.AddBitmapShape(added, nullptr);
    ASSERT_NE(natural, nullptr);
    // 101 div 2 is 50 on both sides of the centre, so the rectangle is 100 wide and the odd pixel
    // is lost.
    EXPECT_EQ(natural->m_left, -50);
    EXPECT_EQ(natural->m_right, 50);
    // A height of 1 gives 0 for both edges, and the shape is still made.
    EXPECT_EQ(natural->m_top, 0);
    EXPECT_EQ(natural->m_bottom, 0);
    EXPECT_EQ(natural->m_lineStyleId, 0);
    // The box replaces the picture's 101 × 1 altogether: half width 40 puts the left edge at -40,
    // half height 25 puts the bottom at 25.
    const ShapeBox box{3, 40, 25};
    CShapeElement* boxed = builder.AddBitmapShape(added, &box);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->m_left, -40);
    EXPECT_EQ(boxed->m_bottom, 25);
    EXPECT_EQ(boxed->m_lineStyleId, 3);
    // The returned pointer is the movie's own entry, not a copy, so changes through it reach the
    // movie.
    EXPECT_EQ(movie.FindShape(boxed->m_id), boxed);
    const CFillStyle* fill = movie.m_fillStyles.GetFillStyle(boxed->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_type, FillType::Bitmap);
    EXPECT_EQ(fill->m_bitmapRef, pictureId);
    ASSERT_EQ(boxed->m_regions.size(), 1u);
    EXPECT_EQ(boxed->m_regions[0].m_points.size(), 4u);
    // A picture without an image gives a rectangle of no size.
    CBitmapElement empty;
    // Only a null picture gives null; an element that merely lacks its image still gets a shape.
    CShapeElement* none = builder.AddBitmapShape(&empty, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_left, 0);
    EXPECT_EQ(none->m_right, 0);
}

// A movie with a movie clip and a graphic, each with its library item, and an instance of the graphic
// and of a shape inside the clip.
struct NamedMovie {
    // Has to stay the first member: the initialisers of the two timelines below call into it, and
    // members are initialised in order of declaration.
    CMovieModel movie;
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* graphic = movie.CreateTimeline(TimelineKind::Graphic, "");
    CInstance* graphicInClip = nullptr;
    CInstance* shapeInClip = nullptr;

    NamedMovie() {
        AddItem(ElementKind::MovieClip, clip->m_id, "Spinner");
        AddItem(ElementKind::Graphic, graphic->m_id, "Star");
        CFrame* frame = clip->m_layers.front()->GetFrame(1);
        auto g = std::make_unique<CInstance>();
        g->m_refs.emplace_back(ElementKind::Graphic, graphic->m_id);
        graphicInClip = frame->AddInstance(std::move(g), movie);
        // A stale name, so that the test can tell an overwritten name from one that was left
        // alone.
        graphicInClip->m_libraryName = "old";
        auto s = std::make_unique<CInstance>();
        // The movie has no library item for this shape, and the sync has to leave the instance's
        // name empty.
        s->m_refs.emplace_back(ElementKind::Shape, 1);
        shapeInClip = frame->AddInstance(std::move(s), movie);
    }
    void AddItem(int32_t kind, int32_t id, const std::string& name) {
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(kind, id);
        item->m_libraryName = name;
        movie.AssignSymbolName(std::move(item));
    }
};

TEST(TemplateBuilder, LibraryNamesGoIntoSymbolsAndTheirInstances) {
    NamedMovie named;
    CTemplateBuilder builder(&named.movie);
    EXPECT_EQ(builder.GetLibraryItemName(named.clip->m_id, ElementKind::MovieClip), "Spinner");
    EXPECT_EQ(builder.GetLibraryItemName(1, ElementKind::Shape), "");
    EXPECT_EQ(builder.GetLibraryItemName(999, ElementKind::Graphic), "");
    EXPECT_TRUE(builder.SyncAllSymbolNames());
    EXPECT_EQ(named.clip->m_name, "Spinner");
    EXPECT_EQ(named.graphic->m_name, "Star");
    EXPECT_EQ(named.graphicInClip->m_libraryName, "Star");
    EXPECT_EQ(named.shapeInClip->m_libraryName, "");

    CMovieModel empty;
    CTemplateBuilder emptyBuilder(&empty);
    // Lists without timelines have nothing that can fail, so the sync succeeds.
    EXPECT_TRUE(emptyBuilder.SyncAllSymbolNames());
}

TEST(TemplateBuilder, ASymbolWithoutItsItemFailsTheSync) {
    NamedMovie named;
    // Created after the fixture's clip and given no library item, so the sync names the clip first
    // and then stops here.
    CTimeline* orphan = named.movie.CreateTimeline(TimelineKind::MovieClip, "Orphan");
    CTemplateBuilder builder(&named.movie);
    EXPECT_FALSE(builder.SyncAllSymbolNames());
    // The clip before it in the list is named; the graphics that come after the clips are not reached.
    EXPECT_EQ(named.clip->m_name, "Spinner");
    EXPECT_EQ(orphan->m_name, "Orphan");
    EXPECT_NE(named.graphic->m_name, "Star");
}

} // namespace
