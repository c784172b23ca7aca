#pragma once

#include "model/contour_set.h"
#include "model/display_record.h"
#include "model/effect_entry.h"
#include "model/element_ref.h"
#include "model/linkage.h"
#include "model/on_demand.h"
#include "model/point_2d.h"

#include <string>
#include <vector>

class CLayer;
class CMovieModel;

// What one element reference of an instance contributed to its outline: a stretch of the outline's
// contours, or for a symbol the display records of its layers (whose runs point into the outline).
struct OutlineRecord {
    CContour* m_first = nullptr;
    CContour* m_last = nullptr;
    DisplayList m_nested;
};

// The outline an instance last painted with and what each of its references contributed to it: made
// only when the instance is first drawn, so the many instances a large import makes carry a pointer.
struct InstanceOutline {
    std::shared_ptr<CContourSet> m_outlineCache;
    std::vector<OutlineRecord> m_outlineRecords;
};

// Where an instance rides on a motion guide: whether it is attached, the guide layer, frame and path
// instance, and the point of the path it was attached at (stage coordinates).
struct GuideAttachment {
    // Every value bit for bit that of a new attachment, so that it stores the same bytes.
    bool StoresDefaults() const;

    uint8_t m_guideAttached = 0;
    int32_t m_guideLayerId = 0;
    int32_t m_guideFrame = 0;
    int32_t m_guideInstanceId = 0;
    double m_guidePointX = -1.0;
    double m_guidePointY = -1.0;
};

// Where an instance's outline was last measured: the box of its elements in their own space, and the
// corners of that box after its scale and rotate/skew (relative to its position). An instance that was
// never drawn or measured (as all of a fresh import) has none and reads zeros.
struct InstanceBox {
    // Every value bit for bit zero, so that it stores the same bytes as no box.
    bool StoresDefaults() const;

    CPoint2D m_boundsMin;
    CPoint2D m_boundsMax;
    double m_cornerX[4] = {};
    double m_cornerY[4] = {};
};

// The terms of an instance's colour transform: multipliers in per cent, added values and the tint amount.
// Whether they apply is the instance's own flag; most instances keep the neutral terms and no record.
struct InstanceColour {
    bool operator==(const InstanceColour&) const = default;
    bool StoresDefaults() const;

    int32_t m_redMultiply = 100, m_greenMultiply = 100, m_blueMultiply = 100, m_alphaMultiply = 100;
    int32_t m_redAdd = 0, m_greenAdd = 0, m_blueAdd = 0, m_alphaAdd = 0;
    int32_t m_tintAmount = 0;
};

// An object placed in a frame, or (in the movie's library list) the entry of one library item. The
// transform maps a point of the element's space into the containing timeline:
//   x1 = x·scale x, y1 = y·scale y;  X = a·x1 − c·y1 + position x;  Y = b·x1 + d·y1 + position y,
// the a..d step only when the transform kind is not 0.
class CInstance : public CModelObject {
public:
    // Every stored field, the linkage, the effects (shapes cloned) and a clone of every element reference.
    // The outline is left stale.
    std::unique_ptr<CInstance> Clone() const;

    // Same first kind, flag byte, transform kind, scale, rotate/skew and pivot (within 0.00001), colour
    // transform, mode word, outline stroke width, local bounds and effects. Position, origin, names, script,
    // ids and corners play no part.
    bool CompareTo(const CInstance& other) const;
    // Same kind index and element id in the first reference.
    bool IsSameElement(const CInstance& other) const;
    bool ShowsShape() const;
    bool ShowsElement(int32_t kindIndex, int32_t id) const;
    // Shows the element, or shows a symbol of the movie that uses it (without a movie only the first).
    bool UsesElement(int32_t kindIndex, int32_t id, const CMovieModel* movie) const;
    // The first reference's kind index, 0 without references.
    int32_t FirstKind() const { return m_refs.empty() ? 0 : m_refs.front().m_kindIndex; }
    int32_t FirstElementId() const { return m_refs.empty() ? 0 : m_refs.front().m_elementId; }

    // The SWF matrix terms: a·sx, d·sy, b·sx, −(c·sy), and the position less the given origin.
    void GetMatrixParts(double originX, double originY, double& a, double& d, double& b, double& c, double& tx,
                        double& ty) const;
    // The full matrix terms A, B, C, D of the tween and of the origin mapping.
    double MatrixA() const { return m_scaleX * m_a; }
    double MatrixB() const { return m_scaleX * m_b; }
    double MatrixC() const { return -(m_scaleY * m_c); }
    double MatrixD() const { return m_scaleY * m_d; }

    void InvalidateContours() { m_outlineValid = false; }
    // The cached stage outline, rebuilt when stale with the view (null movie: the current movie's elements
    // and timeline). Normalized outlines are moved so that their box starts at 0, 0. An effect shape has an
    // outline only while its layer is the selected one. Null when there is none.
    std::shared_ptr<CContourSet> GetContours(const ViewTransform& view, bool normalized = false,
                                             CMovieModel* movie = nullptr);
    // Removes the shapes that the effects placed in the current movie's shape list, then every effect.
    void DeleteEffects();
    // The smallest start and the largest end frame of the effects; false (and zeros) without effects.
    bool GetEffectFrameRange(uint32_t& first, uint32_t& last) const;

    // An effect-shape instance on an effect layer writes its edited shape back into its effect: the movie's
    // shape turned by this instance's scale and rotate/skew becomes the effect entry's own shape. Anything
    // missing on the way (the movie's shape too) changes nothing.
    void StoreEffectShape(CLayer* layer, const CMovieModel* movie);

    // A group instance (kind 2) hands its scale and rotate/skew down to every instance of its timeline (in
    // the current movie), each keeping where it shows, and becomes untransformed with its origin at its
    // position. Other kinds, or a missing group timeline, change nothing.
    void FlattenGroupTransform();

    // Copies the settings a component file carried for its next placement: script, instance name, transform
    // kind, scale, rotate/skew, pivot, colour transform and effects.
    void CopyPlacementFrom(const CInstance& pending);
    const std::string& InstanceName() const { return *m_instanceName; }
    // Names the placement; an empty name keeps no record.
    void SetInstanceName(std::string name);
    // Sets the local bounds, leaving the corners; bounds and corners all zero keep no record.
    void SetBounds(const CPoint2D& min, const CPoint2D& max);

    // See the layout in the source.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_layerId = -1;
    int32_t m_frameNumber = -1;
    int32_t m_optionWord = 0; // a library entry: the id of the folder that holds it
    int32_t m_instanceId = -1;
    // Most instances have no script; an empty one is never kept.
    OnDemand<std::string> m_instanceScript;
    int32_t m_sourceInstanceId = 0; // the keyframe instance this one was copied from
    int32_t m_modeWord = 1;
    // Only instances moved along a guide path have an attachment.
    OnDemand<GuideAttachment> m_guide;
    std::vector<CElementRef> m_refs; // the first one names the element
    std::string m_libraryName;
    // Most placements are unnamed; an empty name is never kept.
    OnDemand<std::string> m_instanceName;
    // The byte fields sit together (with the stroke width), so that the many instances of a movie carry no
    // padding between them.
    uint8_t m_flagByte = 0;
    uint8_t m_transformKind = 0; // 0 scale only, 1 skew, 4 quarter turn
    uint8_t m_colourOn = 0;
    bool m_outlineValid = false;
    int32_t m_outlineStrokeWidth = 0;
    double m_scaleX = 1.0, m_scaleY = 1.0;
    double m_a = 1.0, m_b = 0.0, m_c = 0.0, m_d = 1.0;
    double m_positionX = 0.0, m_positionY = 0.0;
    double m_originX = 0.0, m_originY = 0.0;
    OnDemand<InstanceBox> m_box;
    double m_pivotX = 0.0, m_pivotY = 0.0;
    OnDemand<InstanceColour> m_colour;
    OnDemand<InstanceOutline> m_outline;
    OnDemand<CLinkage> m_linkage; // library items only
    std::vector<EffectEntry> m_effects;

private:
    std::shared_ptr<CContourSet> BuildContourSet(const ViewTransform& view, bool normalized, CMovieModel* movie);
    // The contours of every element reference, transformed into the containing timeline; returns the
    // stroke width of the element that last widened the box.
    int32_t CollectContours(CContourSet& set, CMovieModel* movie);
};
