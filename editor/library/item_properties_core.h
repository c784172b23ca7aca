#pragma once

#include "editor/panels/controls/property_controls.h"

#include <string>
#include <vector>

class CBitmapElement;
class CMovieModel;
class CSoundElement;
class CSoundImpl;
struct SoundFormat;

// The controls of the library item Properties dialog (dialog 348).
namespace ItemProperties {
inline constexpr int kName = 1102, kPath = 1103, kBrowse = 2046, kUpdate = 2047;
// Pictures.
inline constexpr int kImageInfoGroup = 2057, kDimensionsLabel = 2061, kSizeLabel = 2062, kDepthLabel = 2063;
inline constexpr int kDimensions = 2050, kSize = 2051, kDepth = 2052;
inline constexpr int kImageExportGroup = 2058, kFormatLabel = 2064, kFormat = 2045;
inline constexpr int kOriginalJpeg = 2012, kCustomJpeg = 2013, kQuality = 2048, kQualitySlider = 2049;
// Sounds.
inline constexpr int kSoundInfoGroup = 2065, kSoundExportGroup = 2066;
inline constexpr int kRateLabel = 2067, kChannelsLabel = 2068, kBitRateLabel = 2069, kDurationLabel = 2074;
inline constexpr int kRate = 2055, kChannels = 2056, kBitRate = 2059, kDuration = 2060;
inline constexpr int kPublishSettings = 2014, kOriginalMp3 = 2015, kCustomSound = 2016;
inline constexpr int kSampleRateLabel = 2070, kHzLabel = 2071, kBitRateListLabel = 2072, kKbpsLabel = 2073;
inline constexpr int kSampleRates = 2053, kBitRates = 2054, kMono = 2017, kStereo = 2018;

inline constexpr int kPictureOnly[] = {kImageInfoGroup, kDimensionsLabel, kSizeLabel, kDepthLabel,  kDimensions,
                                       kSize,           kDepth,           kImageExportGroup, kFormatLabel, kFormat,
                                       kOriginalJpeg,   kCustomJpeg};
inline constexpr int kSoundOnly[] = {kSoundInfoGroup, kRateLabel,      kChannelsLabel,    kBitRateLabel,  kSoundExportGroup,
                                     kPublishSettings, kOriginalMp3,   kCustomSound,      kMono,          kStereo,
                                     kSampleRateLabel, kHzLabel,       kBitRateListLabel, kKbpsLabel,     kDurationLabel,
                                     kSampleRates,    kBitRates,       kRate,             kChannels,      kBitRate};
} // namespace ItemProperties

// The bit rates (kbit/s) offered for a sample rate of the list (11025, 22050, 44100); empty for another.
std::vector<int> BitRatesForSampleRate(int sampleRate);

// The texts of the information labels.
struct ImageInfoTexts {
    std::string dimensions, size, depth;
};
struct SoundInfoTexts {
    std::string rate, channels, bitRate, duration;
};
ImageInfoTexts FormatImageInfo(int width, int height, uint64_t bytes, int bitsPerPixel);
SoundInfoTexts FormatSoundInfo(int32_t rate, bool stereo, int32_t bitsPerSecond, uint32_t samples);

// What the dialog asks of the windows around it.
class IItemPropertiesHost {
public:
    virtual ~IItemPropertiesHost() = default;
    // Reads the sound file into the target with the progress dialog; 1 when it was read.
    virtual int ImportSound(CSoundImpl* target, SoundFormat* format, const std::string& path) = 0;
    // The quality edit's text is a number in its range (an out-of-range one shows the range message).
    virtual bool ValidateQuality() = 0;
    // The stage outlines stale and the stage redrawn, the library pane reloaded and, for a picture, the
    // stroke and fill pane's bitmap list rebuilt.
    virtual void ItemChanged(bool picture) = 0;
};

// The Properties dialog's rules without a window, for one library picture or sound.
class CPropertiesPaneCore {
public:
    CPropertiesPaneCore(IPropertyControls& controls, IItemPropertiesHost& host) : m_c(controls), m_host(host) {}

    void SetPicture(CBitmapElement* picture, CMovieModel* movie);
    void SetSound(CSoundElement* sound, CMovieModel* movie);
    bool IsPicture() const { return m_picture != nullptr; }

    // The controls for the item: the other kind's hidden, the item's values shown.
    void Init();

    void OnFormatChanged();
    void OnOriginalJpeg();
    void OnCustomJpeg();
    void OnPublishSettings();
    void OnOriginalMp3();
    void OnCustomSound();
    void OnSampleRateChanged();
    void OnQualityChanged();
    // Reads the path edit's file and shows its information; false (message shown) when it cannot be read.
    bool OnUpdate();
    // Applies the dialog to the item; a change of what it stores is an undo step (which marks the document
    // modified).
    bool OnOK();
    static constexpr int kUndoStep = 248;

    bool ApplyPicture();
    void ApplySound();

private:
    void InitForPicture();
    void InitForSound();
    void ShowImageInfo(const CBitmapElement& picture);
    void ShowSoundInfo(const CSoundImpl& sound);
    void EnableCustomSoundControls(bool enable);

    IPropertyControls& m_c;
    IItemPropertiesHost& m_host;
    CBitmapElement* m_picture = nullptr;
    CSoundElement* m_sound = nullptr;
    CMovieModel* m_movie = nullptr;
};
