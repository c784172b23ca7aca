// The rows of the usage lists: the places' timeline, layer, frame and instance, and the graphics' names.
#include "editor/library/usage_lists.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(UsageLists, PlaceRowsNameTheirTimelineLayerFrameAndInstance) {
    CMovieModel movie;
    CTimeline* scene = movie.CreateScene("Intro");
    ASSERT_NE(scene, nullptr);
    CLayer* layer = scene->InsertNewLayer(nullptr);
    ASSERT_NE(layer, nullptr);
    layer->m_name = "Buttons";
    std::vector<CElementLocation> places;
    // Two places on the same layer differ only in frame and instance. Instance ids are 40 plus the
    // frame, so the rows must show 41 and 52.
    for (int frame : {1, 12}) {
        CElementLocation place(&movie, scene, layer, nullptr, nullptr);
        place.m_frameNumber = frame;
        place.m_instanceId = 40 + frame;
        places.push_back(place);
    }
    // A place whose layer went away still gets its row.
    CElementLocation gone(&movie, scene, nullptr, nullptr, nullptr);
    // The place was built with a null layer and names an id the movie doesn't have, so the layer
    // cell must be empty while timeline and frame still show.
    gone.m_layerId = 999;
    gone.m_frameNumber = 3;
    places.push_back(gone);

    const std::vector<std::vector<std::string>> frames = {
        {"Intro", "Buttons", "1"}, {"Intro", "Buttons", "12"}, {"Intro", "", "3"}};
    EXPECT_EQ(PlaceRows(places, false), frames);
    // The instance column is added at the end of the same rows. The place without a layer had no
    // instance id set and shows 0.
    const std::vector<std::vector<std::string>> instances = {
        {"Intro", "Buttons", "1", "41"}, {"Intro", "Buttons", "12", "52"}, {"Intro", "", "3", "0"}};
    EXPECT_EQ(PlaceRows(places, true), instances);
}

TEST(UsageLists, GraphicRowsShowTheLibraryItemsName) {
    CMovieModel movie;
    CTimeline* graphic = movie.CreateTimeline(TimelineKind::Graphic, "Tree");
    ASSERT_NE(graphic, nullptr);
    auto item = std::make_unique<CInstance>();
    // The reference pairs kind 8 with the timeline's id, and GraphicRows finds the item by that
    // pair.
    item->m_refs.emplace_back(8, graphic->m_id);
    item->m_libraryName = "Tree";
    movie.AssignSymbolName(std::move(item));
    // The unknown id 12345 keeps an empty entry, so the names stay in step with the ids.
    EXPECT_EQ(GraphicRows({graphic->m_id, 12345}, movie), (std::vector<std::string>{"Tree", ""}));
}

} // namespace
