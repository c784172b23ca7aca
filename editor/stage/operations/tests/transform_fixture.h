#pragma once

// Rectangles and clips on layers of their own, shown and selected as the stage shows and selects them, for the
// tests of the selection's geometry, the Transform panel and the arrange operations.
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/selection_geometry.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "editor/stage/operations/transform_panel.h"
#include "model/current_movie.h"
#include "model/geometry.h"

#include <cmath>
#include <vector>

// The Transform panel showing these values, none of them changed.
inline TransformPanelValues PanelShowing(const TransformValues& v) {
    TransformPanelValues p;
    p.x = v.x;
    p.y = v.y;
    p.width = v.width;
    p.height = v.height;
    p.scaleX = v.scaleX;
    p.scaleY = v.scaleY;
    p.angleX = v.angleX;
    p.angleY = v.angleY;
    p.redMultiply = v.redMultiply;
    p.redAdd = v.redAdd;
    p.greenMultiply = v.greenMultiply;
    p.greenAdd = v.greenAdd;
    p.blueMultiply = v.blueMultiply;
    p.blueAdd = v.blueAdd;
    p.alphaMultiply = v.alphaMultiply;
    p.alphaAdd = v.alphaAdd;
    return p;
}

class TransformTest : public OpsTest {
protected:
    // A w × h rectangle centred on its origin at stage pixel (x, y), on a new layer (the first one while it
    // is empty).
    CInstance* Rect(double x, double y, double w, double h) {
        CLayer* layer = f.FirstLayer()->IsEmpty() ? f.FirstLayer() : Scene().CreateLayer("", 1, false);
        return PlaceRect(layer, 1, x, y, w, h);
    }
    // A movie clip holding a 30 × 10 rectangle, placed at stage pixel (x, y) on a new layer.
    CInstance* Clip(double x, double y) {
        CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
        render_fixture::Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape,
                              render_fixture::AddRect(M(), 30, 10, 1, 0)->m_id, -render_fixture::kOriginX,
                              -render_fixture::kOriginY);
        CLayer* layer = f.FirstLayer()->IsEmpty() ? f.FirstLayer() : Scene().CreateLayer("", 1, false);
        return render_fixture::Place(M(), layer->GetFrame(1), ElementKind::MovieClip, clip->m_id, x, y);
    }
    // The frame shown again, as the stage does after a change, and the instances selected (the first one
    // current); the entries find their display items by their ids.
    void Show() { ShowFrame(1, false, nullptr); }
    void Select(const std::vector<CInstance*>& instances) {
        Show();
        ClearTimelineSelection();
        Scene().m_selection.clear();
        for (auto it = instances.rbegin(); it != instances.rend(); ++it) {
            CSelectionItem entry;
            entry.m_layerId = (*it)->m_layerId;
            entry.m_frameNumber = (*it)->m_frameNumber;
            entry.m_instanceId = (*it)->m_instanceId;
            Scene().m_selection.insert(Scene().m_selection.begin(), entry);
        }
        if (!Scene().m_selection.empty())
            Scene().m_selection.front().m_primary = true;
    }
    TransformValues Values() {
        Show();
        TransformValues v;
        EXPECT_TRUE(GetSelectionTransformValues(GetSelection(), v));
        return v;
    }
    // The instance's four corners on the stage (model units), from its local bounds and transform.
    static std::vector<CPoint2D> Corners(const CInstance& i) {
        const BoxTransform t = TransformOf(i);
        double xs[5], ys[5];
        TransformBoxCorners(xs, ys, i.m_box->m_boundsMin, i.m_box->m_boundsMax, t.sx, t.sy, t.m00, t.m10, t.m01, t.m11);
        std::vector<CPoint2D> out;
        for (int k = 0; k < 4; ++k)
            out.emplace_back(xs[k] + i.m_positionX, ys[k] + i.m_positionY);
        return out;
    }
    // The instance's box on the stage: left, top, right, bottom.
    static std::array<double, 4> Box(const CInstance& i) {
        const std::vector<CPoint2D> c = Corners(i);
        std::array<double, 4> b = {c[0].x, c[0].y, c[0].x, c[0].y};
        for (const CPoint2D& p : c) {
            b[0] = std::min(b[0], p.x);
            b[1] = std::min(b[1], p.y);
            b[2] = std::max(b[2], p.x);
            b[3] = std::max(b[3], p.y);
        }
        return b;
    }
    static bool Finite(const CInstance& i) {
        for (double v : {i.m_scaleX, i.m_scaleY, i.m_a, i.m_b, i.m_c, i.m_d, i.m_positionX, i.m_positionY})
            if (!std::isfinite(v))
                return false;
        return true;
    }
};
