/*
 * Fills the item Properties dialog for one library picture or sound, reacts to its controls and
 * writes the result back to the item. A setter picks the item, Init shows its values, and the
 * On... handlers keep dependent controls in step while the user edits. The handlers and OnUpdate
 * leave the item untouched: OnUpdate reads the path's file into a temporary object, shows its
 * figures and drops it. OnOK hands over to ApplyPicture or ApplySound and compares the item's
 * serialized bytes before and after to decide on an undo step. The item and the movie are held as
 * plain pointers, so they must outlive their use here.
 */
#include "editor/library/item_properties_core.h"

#include "editor/library/library_strings.h"
#include "editor/library/string_table.h"
#include "model/bitmap_element.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

using namespace ItemProperties;

namespace {

// The format a sound file is read in before its export settings apply.
constexpr SoundFormat kReadFormat{44100, 96, 2};
constexpr int kSampleRateList[] = {11025, 22050, 44100};

// The result is cut to 63 characters by snprintf, which is enough for the short number labels made
// here. As with printf, the arguments must match the format's types.
std::string Printf(const char* format, auto... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// What the item stores, to tell whether OK changed it.
template <typename Element> std::vector<uint8_t> Stored(Element& element) {
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    element.Serialize(ar, 0);
    ar.Close();
    return bytes;
}

void Message(std::string_view text) {
    quarnel::ShowMessage(std::string(text), quarnel::MessageKind::Warning);
}

// Goes by the extension alone, without opening the file: "Song.MP3" gives ".MP3", lowered to
// ".mp3", which matches. A path without an extension gives an empty text and does not match.
bool IsMp3Path(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which a plain char can hold in a path that is not ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mp3";
}

// A picture read from the file; null when it cannot be read or decoded.
std::unique_ptr<CBitmapElement> LoadPicture(const std::string& path) {
    std::unique_ptr<CBitmapElement> picture = NewBitmapElementFromFile(path);
    // The pointer is tested before GetImage is called on it. An element without an image is
    // destroyed on return, so callers need just one null check.
    return picture && picture->GetImage() ? std::move(picture) : nullptr;
}

// An exception while the image data is read becomes a depth of 0, so the dialog shows "0 bpp" and
// still opens.
int BitsPerPixel(const CBitmapElement& picture) {
    try {
        return quarnel::ReadImageInfo(picture.GetImageData()).bitsPerPixel;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// The order of the lists matters: OnSampleRateChanged falls back to a position, 0 for 44100 and 3
// for other rates, and that entry is 32 kbit/s in all three lists.
std::vector<int> BitRatesForSampleRate(int sampleRate) {
    switch (sampleRate) {
    case 11025:
        return {8, 16, 24, 32, 40, 48, 56, 64};
    case 22050:
        return {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    case 44100:
        return {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    default:
        return {};
    }
}

// The size counts 1024 bytes to the kb and keeps one decimal: 1536 bytes show as "1.5 kb".
ImageInfoTexts FormatImageInfo(int width, int height, uint64_t bytes, int bitsPerPixel) {
    return {Printf("%d x %d", width, height), Printf("%0.1f kb", static_cast<double>(bytes) / 1024.0),
            Printf("%d bpp", bitsPerPixel)};
}

SoundInfoTexts FormatSoundInfo(int32_t rate, bool stereo, int32_t bitsPerSecond, uint32_t samples) {
    SoundInfoTexts texts;
    texts.rate = Printf("%d Hz", rate);
    texts.channels = Printf("%d", stereo ? 2 : 1);
    // Below 1000 bits per second the division would show 0, so a dash text stands in. Otherwise
    // whole thousands are shown: 128000 gives "128 Kbps".
    texts.bitRate = bitsPerSecond < 1000 ? std::string(" --") : Printf("%d Kbps", bitsPerSecond / 1000);
    // A rate of zero or less gives 0.0 instead of a division by zero; 66150 samples at 44100 Hz
    // give "1.5 s".
    texts.duration = Printf("%.1f s", rate > 0 ? static_cast<double>(samples) / rate : 0.0);
    return texts;
}

// Clears the sound, so that at most one of the two item pointers is set: the other methods choose
// their branch by which one is not null. Call it before Init.
void CPropertiesPaneCore::SetPicture(CBitmapElement* picture, CMovieModel* movie) {
    m_picture = picture;
    m_sound = nullptr;
    m_movie = movie;
}

void CPropertiesPaneCore::SetSound(CSoundElement* sound, CMovieModel* movie) {
    m_sound = sound;
    m_picture = nullptr;
    m_movie = movie;
}

void CPropertiesPaneCore::Init() {
    if (m_picture)
        InitForPicture();
    else if (m_sound)
        InitForSound();
}

void CPropertiesPaneCore::InitForPicture() {
    for (int id : kSoundOnly)
        m_c.ShowControl(id, false);
    m_c.SetText(kName, m_picture->m_name);
    m_c.SetText(kPath, m_picture->m_path);
    // This value, the movie's quality or 80 without a movie, stays on show only for a lossless
    // picture. The JPEG branch below replaces it with the picture's own quality.
    const int quality = m_movie ? m_movie->m_jpegQuality : 80;
    m_c.SetText(kQuality, std::to_string(quality));
    m_c.SetSliderPos(kQualitySlider, quality);
    ShowImageInfo(*m_picture);
    // Later code tests the position of the entry, 0 for JPEG and 1 for PNG, and not the data
    // values 1 and 2, so the order of the entries must hold.
    m_c.SetListEntries(kFormat, {{"JPEG(lossy compression)", 1}, {"PNG(lossless compression)", 2}});
    const CBitmapCompression& compression = m_picture->m_compression;
    if (!compression.IsLossless()) {
        m_c.SetSelection(kFormat, 0);
        // One flag sets the two JPEG buttons as opposites, and the quality edit and slider are
        // usable only when the picture has a quality of its own.
        const bool original = compression.m_useDefaultQuality != 0;
        m_c.SetChecked(kOriginalJpeg, original);
        m_c.SetChecked(kCustomJpeg, !original);
        EnableControls(m_c, {kQuality, kQualitySlider}, !original);
        m_c.ShowControl(kPublishSettings, false);
        m_c.SetText(kQuality, std::to_string(compression.m_quality));
        m_c.SetSliderPos(kQualitySlider, compression.m_quality);
    } else {
        m_c.SetSelection(kFormat, 1);
        m_c.SetChecked(kPublishSettings, true);
        // The loop at the top hid this control along with the sound ones, so a lossless picture
        // has to bring it back.
        m_c.ShowControl(kPublishSettings, true);
        m_c.EnableControl(kPublishSettings, false);
        m_c.ShowControl(kOriginalJpeg, false);
        EnableControls(m_c, {kCustomJpeg, kQuality, kQualitySlider}, false);
    }
}

void CPropertiesPaneCore::InitForSound() {
    for (int id : kPictureOnly)
        m_c.ShowControl(id, false);
    EnableControls(m_c, {kSampleRates, kBitRates}, false);
    m_c.SetText(kName, m_sound->m_name);
    m_c.SetText(kPath, m_sound->m_path);
    if (const CSoundImpl* sound = m_sound->GetSound())
        ShowSoundInfo(*sound);
    const bool mp3 = IsMp3Path(m_sound->m_path);
    m_c.EnableControl(kOriginalMp3, mp3);

    IPropertyControls::ListEntries rates;
    for (int rate : kSampleRateList)
        rates.emplace_back(std::to_string(rate), rate);
    m_c.SetListEntries(kSampleRates, rates);
    const SoundFormat format = m_sound->GetFormat() ? *m_sound->GetFormat() : kReadFormat;
    // The order counts here: the sample rate is selected first, OnSampleRateChanged fills the bit
    // rate list from it, and only then is there an entry for the stored bit rate to select.
    SelectEntryWithData(m_c, kSampleRates, format.m_sampleRate);
    OnSampleRateChanged();
    SelectEntryWithData(m_c, kBitRates, format.m_bitRate);
    m_c.SetChecked(kMono, format.m_channels == 1);
    m_c.SetChecked(kStereo, format.m_channels == 2);

    // All three buttons are cleared first. An export mode the switch does not know then leaves
    // none checked, and ApplySound keeps such a mode as it is.
    for (int id : {kPublishSettings, kOriginalMp3, kCustomSound})
        m_c.SetChecked(id, false);
    EnableCustomSoundControls(false);
    switch (m_sound->m_exportMode) {
    case 0:
    case SourceQuality:
        // Only an MP3 has an original quality to keep.
        m_c.SetChecked(mp3 ? kOriginalMp3 : kPublishSettings, true);
        break;
    case CustomQuality:
        m_c.SetChecked(kCustomSound, true);
        EnableCustomSoundControls(true);
        break;
    case PublishSettings:
        m_c.SetChecked(kPublishSettings, true);
        break;
    default:
        break;
    }
}

void CPropertiesPaneCore::EnableCustomSoundControls(bool enable) {
    EnableControls(m_c,
                   {kSampleRates, kBitRates, kMono, kStereo, kSampleRateLabel, kBitRateListLabel, kKbpsLabel, kHzLabel},
                   enable);
}

// Takes the picture as a parameter instead of using m_picture, so that OnUpdate can show a file
// that has not been applied to the item.
void CPropertiesPaneCore::ShowImageInfo(const CBitmapElement& picture) {
    const ImageInfoTexts texts =
        FormatImageInfo(picture.GetWidth(), picture.GetHeight(), picture.GetImageDataSize(), BitsPerPixel(picture));
    m_c.SetText(kDimensions, texts.dimensions);
    m_c.SetText(kSize, texts.size);
    m_c.SetText(kDepth, texts.depth);
}

void CPropertiesPaneCore::ShowSoundInfo(const CSoundImpl& sound) {
    const SoundInfoTexts texts = FormatSoundInfo(sound.m_rate, sound.m_isStereo != 0, sound.m_bitRate, sound.m_sampleCount);
    m_c.SetText(kRate, texts.rate);
    m_c.SetText(kChannels, texts.channels);
    m_c.SetText(kBitRate, texts.bitRate);
    m_c.SetText(kDuration, texts.duration);
}

void CPropertiesPaneCore::OnFormatChanged() {
    if (m_c.GetSelection(kFormat) == 0) {
        EnableControls(m_c, {kOriginalJpeg, kCustomJpeg, kPublishSettings}, true);
        // The custom choice is worked out from the other two being unchecked, and it alone makes
        // the quality controls usable.
        const bool custom = !m_c.IsChecked(kOriginalJpeg) && !m_c.IsChecked(kPublishSettings);
        EnableControls(m_c, {kQuality, kQualitySlider}, custom);
    } else {
        // Only the enabled state changes. The check marks stay, so going to PNG and back to JPEG
        // restores the earlier choice.
        EnableControls(m_c, {kOriginalJpeg, kCustomJpeg, kPublishSettings, kQuality, kQualitySlider}, false);
    }
}

// The other choices are unchecked by hand. ApplyPicture tests kCustomJpeg before kOriginalJpeg, so
// a mark left there would win.
void CPropertiesPaneCore::OnOriginalJpeg() {
    EnableControls(m_c, {kQuality, kQualitySlider}, false);
    m_c.SetChecked(kCustomJpeg, false);
    m_c.SetChecked(kPublishSettings, false);
}

void CPropertiesPaneCore::OnCustomJpeg() {
    EnableControls(m_c, {kQuality, kQualitySlider}, true);
    m_c.SetChecked(kOriginalJpeg, false);
    m_c.SetChecked(kPublishSettings, false);
}

// This button serves both kinds of item, hence the sound and JPEG controls in one handler; the
// quality controls are touched only for a picture.
void CPropertiesPaneCore::OnPublishSettings() {
    EnableCustomSoundControls(false);
    m_c.SetChecked(kOriginalJpeg, false);
    m_c.SetChecked(kCustomJpeg, false);
    if (m_picture)
        EnableControls(m_c, {kQuality, kQualitySlider}, false);
}

// ApplySound reads the format controls only for the custom choice, so they are disabled for this
// one.
void CPropertiesPaneCore::OnOriginalMp3() {
    EnableCustomSoundControls(false);
}

void CPropertiesPaneCore::OnCustomSound() {
    EnableCustomSoundControls(true);
}

// Rebuilds the bit rate list for the selected sample rate and keeps the chosen bit rate if the new
// list has it. Going from 44100 with 128 to 22050 keeps 128, now at position 11; going on to
// 11025, whose list ends at 64, falls back to position 3, which is 32.
void CPropertiesPaneCore::OnSampleRateChanged() {
    // The old choice is read before SetListEntries replaces the list, and as text, because a
    // position changes its meaning: 3 is 32 at 22050 but 56 at 44100.
    const IPropertyControls::ListEntries old = m_c.GetListEntries(kBitRates);
    const int oldIndex = m_c.GetSelection(kBitRates);
    const std::string previous =
        oldIndex >= 0 && oldIndex < static_cast<int>(old.size()) ? old[static_cast<size_t>(oldIndex)].first : "";
    const int rate = SelectedEntryData(m_c, kSampleRates);
    IPropertyControls::ListEntries entries;
    for (int bitRate : BitRatesForSampleRate(rate))
        entries.emplace_back(std::to_string(bitRate), bitRate);
    m_c.SetListEntries(kBitRates, entries);
    int chosen = rate == 44100 ? 0 : 3;
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].first == previous)
            chosen = static_cast<int>(k);
    // An unknown sample rate gives an empty list, for which -1 selects nothing; otherwise the
    // position is held within the list.
    m_c.SetSelection(kBitRates, entries.empty() ? -1 : std::min(chosen, static_cast<int>(entries.size()) - 1));
}

void CPropertiesPaneCore::OnQualityChanged() {
    m_c.SetSliderPos(kQualitySlider, EditInteger(m_c, kQuality));
}

bool CPropertiesPaneCore::OnUpdate() {
    const std::string path = m_c.GetText(kPath);
    if (m_picture) {
        if (path.empty()) {
            Message(LibraryStrings::kEnterImagePath);
            return false;
        }
        const std::unique_ptr<CBitmapElement> loaded = LoadPicture(path);
        if (!loaded) {
            Message(LibraryStrings::Text(LibraryStrings::kImportFailed));
            m_c.SetText(kPath, m_picture->m_path);
            return false;
        }
        ShowImageInfo(*loaded);
        return true;
    }
    if (!m_sound)
        return false;
    SoundInsPtr sound(CreateSoundIns());
    SoundFormat format = kReadFormat;
    // Any result other than 1 counts as a failure. The temporary sound is freed by its smart
    // pointer on both ways out.
    if (!sound || m_host.ImportSound(sound.get(), &format, path) != 1) {
        Message(LibraryStrings::Text(LibraryStrings::kImportFailed));
        // The old path back, as for a picture: the dialog would otherwise apply the file it could not read.
        m_c.SetText(kPath, m_sound->m_path);
        return false;
    }
    ShowSoundInfo(*sound);
    return true;
}

// False comes back only for an empty name or a refused quality, before the item is changed. A new
// file that fails to load is reported by the Apply methods and does not stop the OK.
bool CPropertiesPaneCore::OnOK() {
    if (m_c.GetText(kName).empty()) {
        Message(LibraryStrings::Text(LibraryStrings::kEnterName));
        return false;
    }
    if (m_picture) {
        if (!m_host.ValidateQuality())
            return false;
        const std::vector<uint8_t> before = Stored(*m_picture);
        ApplyPicture();
        if (Stored(*m_picture) != before)
            AddUndoStep(kUndoStep);
    } else if (m_sound) {
        const std::vector<uint8_t> before = Stored(*m_sound);
        ApplySound();
        if (Stored(*m_sound) != before)
            AddUndoStep(kUndoStep);
    }
    return true;
}

bool CPropertiesPaneCore::ApplyPicture() {
    const std::string name = m_c.GetText(kName);
    const std::string path = m_c.GetText(kPath);
    bool loaded = true;
    if (path != m_picture->m_path) {
        // The file is first loaded into a throwaway element, so one that cannot be decoded never
        // reaches the item's own LoadFromFile.
        if (!LoadPicture(path)) {
            Message(LibraryStrings::Text(LibraryStrings::kLoadImageFailed));
            loaded = false;
        } else {
            m_picture->LoadFromFile(path);
            m_picture->SetNameAndPath(name.c_str(), path.c_str());
        }
    } else {
        m_picture->SetNameAndPath(name.c_str(), path.c_str());
    }
    CBitmapCompression& compression = m_picture->m_compression;
    // PNG is tested first because the JPEG check marks stay set while it is selected.
    if (m_c.GetSelection(kFormat) == 1) {
        compression.SetLossless();
    } else if (m_c.IsChecked(kCustomJpeg)) {
        compression.m_mode = CBitmapCompression::Jpeg;
        // The quality is held to 0 to 100: a typed 150 is stored as 100.
        compression.m_quality = std::clamp(EditInteger(m_c, kQuality, compression.m_quality), 0, 100);
        compression.m_useDefaultQuality = 0;
    } else if (m_c.IsChecked(kOriginalJpeg)) {
        // A picture already at its original quality is not written to, so this choice alone makes
        // no difference to the bytes OnOK compares.
        if (!compression.m_useDefaultQuality) {
            compression.m_mode = CBitmapCompression::Jpeg;
            compression.m_useDefaultQuality = 1;
        }
    } else {
        compression.ToggleDefaultQuality();
    }
    m_host.ItemChanged(true);
    return loaded;
}

void CPropertiesPaneCore::ApplySound() {
    const std::string path = m_c.GetText(kPath);
    std::string keptPath = path;
    if (path != m_sound->m_path) {
        SoundInsPtr sound(CreateSoundIns());
        SoundFormat format = kReadFormat;
        if (sound && m_host.ImportSound(sound.get(), &format, path) == 1) {
            // release() gives up ownership here, so the element has to take the instance over. The
            // format the import filled in goes with it.
            m_sound->SetSoundInstance(sound.release());
            m_sound->SetFormat(format);
        } else {
            Message(LibraryStrings::Text(LibraryStrings::kImportFailed));
            // The sound still holds the old file's data: its path stays with it.
            keptPath = m_sound->m_path;
        }
    }
    // Runs after the import, so that custom settings override the format the import has just
    // stored.
    if (m_c.IsChecked(kCustomSound)) {
        m_sound->SetExportMode(CustomQuality);
        // Starting from the current format keeps the fields not set below, such as the channels
        // when neither Mono nor Stereo is checked.
        SoundFormat format = m_sound->GetFormat() ? *m_sound->GetFormat() : kReadFormat;
        format.m_sampleRate = SelectedEntryData(m_c, kSampleRates);
        format.m_bitRate = SelectedEntryData(m_c, kBitRates);
        if (m_c.IsChecked(kMono))
            format.m_channels = 1;
        else if (m_c.IsChecked(kStereo))
            format.m_channels = 2;
        m_sound->SetFormat(format);
    } else if (m_c.IsChecked(kOriginalMp3)) {
        m_sound->SetExportMode(SourceQuality);
    } else if (m_c.IsChecked(kPublishSettings)) {
        m_sound->SetExportMode(PublishSettings);
    }
    // The names come last: the test above needs the old m_path, and keptPath is settled only once
    // the import has succeeded or failed.
    m_sound->SetNames(m_c.GetText(kName), keptPath);
    m_host.ItemChanged(false);
}
