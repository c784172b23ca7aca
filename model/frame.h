#pragma once

#include "model/frame_sound.h"
#include "model/instance.h"
#include "model/on_demand.h"

#include <string>
#include <vector>

class CMovieModel;

// One frame position of a layer. A keyframe (key word 1) owns the frames after it up to the next keyframe,
// its span; span frames hold copies of the keyframe's instances, script and tween mark.
class CFrame : public CModelObject {
public:
    enum TweenSetting : int32_t { None = 0, Auto = 1, Clockwise = 2, CounterClockwise = 3 };

    // Every stored field, the sound and a clone of each instance.
    std::unique_ptr<CFrame> Clone() const;

    bool IsKeyframe() const { return m_keyWord == 1; }
    bool HasSound() const { return m_sound.m_soundId > 0; }
    bool UsesSound(int32_t id) const { return m_sound.m_soundId == id; }
    // The sound's length in frames at the movie's frame rate, truncated (rounded to the nearest frame when
    // asked); 0 without a sound, a movie, the movie's library sound or its analysed rate.
    int32_t GetSoundLength(const CMovieModel* movie, bool rounded = false) const;
    bool HasScript() const { return !m_script.empty(); }
    int CountInstances() const { return static_cast<int>(m_instances.size()); }
    bool HasNoInstances() const { return m_instances.empty(); }
    bool IsFilledKeyframe() const { return IsKeyframe() && !m_instances.empty(); }
    CInstance* FindInstance(int32_t instanceId) const;
    CInstance* FirstInstance() const { return m_instances.empty() ? nullptr : m_instances.front().get(); }

    // Gives the instance a new instance id from the movie, the library name of the item it shows (empty for
    // shapes and effect shapes), this frame's number and layer id, and puts it at the head; marks the frame
    // changed.
    CInstance* AddInstance(std::unique_ptr<CInstance> instance, CMovieModel& movie);
    // Appends a copy of each given instance as a span frame holds it: a new instance id of the frame's movie
    // (null: the current movie), this frame's layer id and number, and as source id the original's source
    // id, or its id when that is 0.
    void ReplaceInstances(const std::vector<std::unique_ptr<CInstance>>& chain, bool clearFirst,
                          CMovieModel* movie = nullptr);
    // The content bit of an instance: shape 0x01, group 0x10, button 0x20, movie clip 0x40, graphic 0x80.
    uint8_t ContentBits(int32_t instanceId) const;
    // A keyframe needs the other to be a keyframe with the same tween mark, label, script and tween
    // settings; then both must hold as many instances.
    bool SameContents(const CFrame& other) const;
    void InvalidateContours();
    // Frees the display runs, gets every instance's outline (in chain order, linked into one chain of
    // sets), appends the sets to `sets` and a copy of each instance's outline records to the display runs;
    // returns the first set, null without instances.
    CContourSet* BuildDisplay(const ViewTransform& view, CMovieModel* movie,
                              std::vector<std::shared_ptr<CContourSet>>& sets);

    // int32 frame number; int32 key word; byte tween mark; int32 layer id; byte changed; string label;
    // string script; nine int32 tween settings; the sound; int32 instance count; the instances.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_frameNumber = 0;
    int32_t m_keyWord = 0;
    uint8_t m_tweenMark = 0; // non-zero: the keyframe's span is tweened
    uint8_t m_changed = 0;   // a keyframe whose span must be refilled
    int32_t m_layerId = 0;
    std::string m_label;
    std::vector<std::unique_ptr<CInstance>> m_instances; // head first
    std::string m_script;
    // How a tweened span moves, turns, scales and colours; most keyframes keep the defaults.
    struct TweenSettings {
        int32_t m_move = Auto;
        int32_t m_moveEase = 0;
        int32_t m_rotate = Auto;
        int32_t m_rotateEase = 0;
        int32_t m_turns = 0;
        int32_t m_scale = Auto;
        int32_t m_scaleEase = 0;
        int32_t m_colour = Auto;
        int32_t m_colourEase = 0;

        bool operator==(const TweenSettings&) const = default;
        bool StoresDefaults() const { return *this == TweenSettings{}; }
    };
    OnDemand<TweenSettings> m_tweenSettings;
    CFrameSound m_sound;
    // What the last display build copied of the instances' outlines; never stored, and only the frames
    // that were shown hold any.
    OnDemand<std::vector<DisplayRun>> m_displayRuns;
};

// The number of frames from the frame to the end of the list; 0 when the frame is not in it.
int CountFrames(const std::vector<std::unique_ptr<CFrame>>& frames, const CFrame* frame);

// The content bit of an element kind index.
uint8_t ContentBitsOfKind(int32_t kindIndex);
