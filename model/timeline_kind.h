#pragma once

#include <cstddef>
#include <cstdint>

// The kind of a scene or symbol timeline, as stored.
enum class TimelineKind : int32_t { Scene = 0, Group = 1, Button = 16, MovieClip = 17, Graphic = 256 };

// What `IndexToTimelineKind` gives for an element kind index that names no timeline; not 0, which is Scene.
constexpr TimelineKind kNoTimelineKind = static_cast<TimelineKind>(0xFFFF);

bool IsValidTimelineKind(TimelineKind kind);

// The deepest chain of symbols inside symbols a movie may hold: the builder ends a build that meets a
// deeper one, and the SWF import and the project and component readers refuse a file that has one. Drawing
// and paste go no deeper than this; usage searches and collecting items walk with their own stacks.
constexpr size_t kMaxSymbolNesting = 256;

// Element kind index: what an element reference names.
namespace ElementKind {
constexpr int32_t Shape = 1;
constexpr int32_t Group = 2;
constexpr int32_t Button = 3;
constexpr int32_t MovieClip = 4;
constexpr int32_t Sound = 5;
constexpr int32_t Image = 6;
constexpr int32_t Text = 7;
constexpr int32_t Graphic = 8;
constexpr int32_t EffectShape = 10;
} // namespace ElementKind

// Group 1 → 2, Button 16 → 3, MovieClip 17 → 4, Graphic 256 → 8; anything else (Scene included) → 0.
int32_t TimelineKindToIndex(TimelineKind kind);
// 2 → Group, 3 → Button, 4 → MovieClip, 8 → Graphic; anything else → kNoTimelineKind.
TimelineKind IndexToTimelineKind(int32_t index);
