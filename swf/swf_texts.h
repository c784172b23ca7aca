#pragma once

// The library's own texts: progress statuses of a build, the question of an import, and the names the
// reader gives the layers it makes.

// Status texts of a build. The scene texts are literal: the "i" is not replaced by a number.
inline constexpr char kTextStartScene[] = "Start to create scene i";
inline constexpr char kTextSceneDone[] = "Create scene i completely";
inline constexpr char kTextStartFrame[] = "Start to create a swf frame";
inline constexpr char kTextFrameDone[] = "Create a swf frame completely";

// Asked before a file with content the import cannot keep is imported (string 3000).
inline constexpr char kTextUnsupportedContent[] =
    "The SWF File may contain some unsupported features, they will be lost after importing. Do you want to "
    "continue?";

// Layers the reader makes; the display layer's name carries its depth, an event sound layer's its number.
inline constexpr char kLayerNameFormat[] = "Layer %d";
inline constexpr char kLabelLayerName[] = "Label Layer";
inline constexpr char kActionLayerName[] = "Action Layer";
inline constexpr char kStreamSoundLayerName[] = "StreamSoundLayer";
inline constexpr char kEventSoundLayerFormat[] = "EventSoundLayer%d";
