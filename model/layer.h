#pragma once

#include "model/element_location.h"
#include "model/frame.h"
#include "model/layer_kind.h"

#include <string>
#include <vector>

class CBitmapElement;
class CMovieModel;
class CSoundElement;
class CTimeline;

// What a layer holds, from the first instance of its frames: cached by `GetContentKind`.
enum LayerContentKind : uint8_t {
    kContentUnknown = 0,
    kContentShape = 1,
    kContentButton = 2,
    kContentMovieClip = 3,
    kContentText = 4,
    kContentGroup = 5,
    kContentGraphic = 6,
    kContentSound = 7,
};

// One row of a timeline: one frame per position, 1-based.
class CLayer : public CModelObject {
public:
    static constexpr uint32_t kShown = 0x001;
    static constexpr uint32_t kEditable = 0x010;
    static constexpr uint32_t kNewLayerFlags = 0x111;

    // Every stored field and a copy of every frame; no current frame, no owner.
    std::unique_ptr<CLayer> Clone() const;
    // Same position, kind, excluded byte, mask id, guide id and next frame number.
    bool SameSettings(const CLayer& other) const;

    // Content tests; an effect layer answers false to the first three.
    bool IsEmpty() const;       // no frame holds an instance, a script or a sound
    bool IsSoundLayer() const;  // only sounds
    bool IsActionLayer() const; // only scripts
    bool IsDrawingLayer() const { return !IsSoundLayer() && !IsEmpty(); }
    bool IsSoundOrEmpty() const { return IsSoundLayer() || IsEmpty(); }

    // Frame n (1-based), null outside the layer.
    CFrame* GetFrame(int n) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    // The number of the layer's last frame; 0 without frames.
    int32_t LastFrameNumber() const;
    CFrame* GetFirstFilledFrame() const;
    // The head instance of the first frame that holds one.
    CInstance* GetFirstElement() const;
    CFrame* GetFirstSoundFrame() const;
    // The library sound that the first sound frame names, in the movie (null without one).
    CSoundElement* GetSound(const CMovieModel* movie) const;
    // A sound layer: its first sound frame's number. An empty layer: the smallest such number among the
    // sound layers right after it. Otherwise 0.
    int GetSoundStartFrame() const;
    // An empty layer followed by sound layers: how many follow in a row; otherwise 0.
    int CountFollowingSoundLayers() const;
    int GetEffectCount() const;
    // The frames the content needs: an effect layer none; the first frame with an instance gives the end of
    // that instance's effects (1 without effects); the first frame with a sound (0 when the sound is not in
    // the movie) the frames before it plus the sound's length, rounded; otherwise the frame count.
    int32_t GetNeededLength(const CMovieModel* movie) const;
    // The frames the layer's bar covers in the timeline grid and what it stands for (`LayerBarKind`); first
    // and last are read for an effects bar, which only widens them; sounds are measured in the movie. False
    // without a current timeline or when something the bar needs is missing.
    bool GetBarRange(const CMovieModel* movie, int32_t& first, int32_t& last, int32_t& barKind) const;
    // The cached content kind, or the first one found in the frames (then cached); 0 when none is found.
    uint8_t GetContentKind();
    bool IsExcluded() const { return m_excluded; }
    int32_t GetCollapsed() const { return m_collapsed; }
    void SetCollapsed(int32_t word) { m_collapsed = word; }
    bool IsShownAndEditable() const { return (m_flags & (kShown | kEditable)) == (kShown | kEditable); }

    // The eye and the lock; on a folder, also its contents (nested folders recursively).
    void SetShown(bool on);
    void SetEditable(bool on);

    // Usage searches over the keyframes; they stop at the first hit and fill the location when one is given.
    bool FindInstanceUse(int32_t kindIndex, int32_t id, CElementLocation* location) const;
    bool FindSoundUse(int32_t soundId, CElementLocation* location) const;
    bool FindImageFillUse(const CBitmapElement* image, const CMovieModel* movie) const;
    // An instance of the keyframes shows the element; the symbols they show are added to `nested`, for the
    // caller to search in turn.
    bool FindNestedUse(int32_t kindIndex, int32_t id, const CMovieModel* movie,
                       std::vector<const CTimeline*>& nested) const;
    int CollectInstanceUses(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list) const;
    int CollectSoundUses(int32_t soundId, std::vector<CElementLocation>& list) const;

    // The frame list. n is a 1-based position.
    // One plain frame after frame n, or enough frames appended to reach n; marks the keyframe whose span
    // receives it. Neither renumbers nor refills. Returns the new frame (the last one appended).
    CFrame* InsertFrame(int n);
    CFrame* AddFrame(int n); // InsertFrame, then renumber and refill
    // A new layer's frames: as many as its timeline has, or one.
    void InitFrames(bool single);
    // A blank keyframe at n; mode 0 keeps tweens as 1, mode 1 marks the new keyframe 2. Renumbers and refills.
    void InsertKeyframe(int n, int mode);
    // The same without renumbering or refilling, for a caller that makes keyframes one after another and
    // renumbers and refills once at the end (each refill walks the whole layer).
    void InsertKeyframeUnrefreshed(int n, int mode);
    void RemoveFrame(int n);
    // Frees frame n and everything after it (n below 1 keeps the first frame); no renumbering.
    void TruncateFrames(int n);
    void RenumberFrames();
    void RefreshSpans();
    void FillSpan(CFrame* keyframe, CFrame* next);
    // Frame n, or the last frame when the layer is shorter; the first frame for n below 2.
    CFrame* SetDisplayedFrame(int n);
    bool MoveSound(int delta);
    void ComputeTween(CFrame* keyframe, CFrame* next, int count);
    CFrame* FirstKeyframe() const;
    // The next keyframe after the frame, or null.
    CFrame* NextKeyframe(const CFrame* frame) const;
    void InvalidateContours();

    // Display. Rebuilds the display record and the display result: the outline sets of the shown frame
    // (frame n when drawing with useFrameN or another movie, else the first frame that holds an instance;
    // the first frame when not drawing). Null and no change for a folder or excluded layer built for drawing.
    CContourSet* BuildDisplay(int n, const ViewTransform& view, bool forOutput, CMovieModel* movie, bool useFrameN);
    // Forgets the display result (the sets stay with their instances).
    void ClearDisplay() { m_displayResult.clear(); }
    // Applies the view to every set of the display result; the last set.
    CContourSet* TransformDisplay(const ViewTransform& view);
    // The first set of the display result that the hit test accepts; kindBits gets the content bits of its
    // instance in the layer's frame at the current timeline's displayed frame.
    CContourSet* HitTestDisplay(double x, double y, int& part, int& orientation, bool testFill, bool testOutline,
                                uint8_t& kindBits) const;

    // The layer after this one in its timeline, or null.
    CLayer* NextLayer() const;
    // The timeline the layer edits against: its own, or the current one while it has none.
    CTimeline* EditTimeline() const;

    // See the layout in the source.
    void Serialize(CArchive& ar, int schema) override;

    // The words first and the bytes after them, so that the many layers of a movie carry no padding.
    int32_t m_id = -1;
    int32_t m_timelineId = -1;
    int32_t m_position = 0;
    uint32_t m_flags = kNewLayerFlags;
    int32_t m_extraWord = 0;
    LayerKind m_kind = LayerKind::Normal;
    int32_t m_maskId = 0;
    int32_t m_guideId = 0;
    int32_t m_folderId = 0;
    int32_t m_groupWord = 0;
    int32_t m_ownerId = 0;
    int32_t m_nextFrameNumber = 1;
    int32_t m_collapsed = 0;
    // Kept from an imported SWF (stored from schema 2 on): the depth the layer's first object had there,
    // which scripts may ask for; 0 when the builder numbers the layer's objects itself.
    int32_t m_swfDepth = 0;
    bool m_excluded = false;
    bool m_spareByte = false;
    // Kept from an imported SWF (stored from schema 2 on): the frame scripts of the layer run after the
    // frames' placements, as the file ordered them.
    bool m_scriptsLast = false;
    bool m_hiddenByOwner = false;
    uint8_t m_contentKind = kContentUnknown;
    std::string m_name;
    std::vector<std::unique_ptr<CFrame>> m_frames;
    CFrame* m_currentFrame = nullptr;
    // The timeline whose list holds the layer; set by the timeline, never stored.
    CTimeline* m_owner = nullptr;
    // What the last display build made; never stored.
    std::vector<std::shared_ptr<CContourSet>> m_displayResult;
    std::unique_ptr<LayerDisplayRecord> m_displayRecord;

private:
    int IndexOf(const CFrame* frame) const;
    std::unique_ptr<CFrame> NewFrame();
    int FirstKeyframeIndex() const;          // -1 when none
    int NextKeyframeIndex(int index) const;  // -1 when none
    int LastKeyframeBefore(int index) const; // -1 when none
    void SetFlagBit(uint32_t bit, bool on);
    void MarkOwningKeyframe(int newIndex);
    void FillSpanAt(int keyIndex, int nextIndex);
    // Frees frames [first, last), forgetting the current frame when it is among them.
    void EraseFrames(size_t first, size_t last);
    // Calls visit on each keyframe in order until it returns true.
    template <typename Visit> bool ForEachKeyframe(Visit visit) const;
};

// The number of layers from this one to the end of its timeline's list.
int CountLayers(const CLayer* layer);
