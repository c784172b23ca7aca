#pragma once

#include "model/linkage.h"
#include "swf/sound/sound_format.h"
#include "swf/sound/sound_impl.h"

#include <cstdint>
#include <memory>
#include <string>

// How a library sound is encoded when the movie is built.
enum SoundExportMode : int32_t {
    SourceQuality = 1,   // the sound's own rate, channels and (for MP3) bit rate
    CustomQuality = 2,   // the element's own SoundFormat
    PublishSettings = 3, // the movie's sound export settings
};

// Frees a sound object through the SWF library's export, inside the module that made it.
struct SoundInsDeleter {
    void operator()(CSoundImpl* sound) const { DeleteSoundIns(sound); }
};
using SoundInsPtr = std::unique_ptr<CSoundImpl, SoundInsDeleter>;

// A sound of the movie's library: the encoded sound (a CSoundImpl of the SWF library) with the settings
// that decide how it is encoded when the movie is published, its names and its folder.
class CSoundElement : public CElement {
public:
    // Empty names, no sound, no format record, export mode 3, id 0, folder 0.
    CSoundElement() = default;
    // A copy with its own clone of the sound and its own format record.
    CSoundElement(const CSoundElement& other);
    CSoundElement& operator=(const CSoundElement&) = delete;
    ~CSoundElement() override = default;

    bool IsSound() const override { return true; }

    std::unique_ptr<CSoundElement> Clone() const { return std::make_unique<CSoundElement>(*this); }

    // Prepares a new element for an import of the file: a new empty sound, the format {44100, 96, 2},
    // the file's name (the text after the last separator) and path, id -1. The file is not read; the
    // import job fills the sound.
    void LoadFile(const std::string& path);
    // Takes the sound (ownership passes here); the one held before is freed, unless it is the same.
    void SetSoundInstance(CSoundImpl* sound);
    // Copies the three values into the format record, making one when there is none.
    void SetFormat(const SoundFormat& format);
    void SetNames(const std::string& name, const std::string& path);
    void SetExportMode(int32_t mode) { m_exportMode = mode; }

    CSoundImpl* GetSound() const { return m_sound.get(); }
    SoundFormat* GetFormat() const { return m_format.get(); }

    // Same export mode, format values, SWF sound fields, seek samples and data bytes (the recorded
    // capacity and the analysed rate and bit rate are not compared).
    bool IsSameSound(const CSoundElement& other) const;

    // The sound's archive record:
    //   int32 id; string name; string path; int32 folder id; int32 export mode;
    //   byte format code; byte rate code; byte 16-bit flag; byte stereo flag; uint32 sample count;
    //   int16 seek samples; uint32 data length n; n data bytes; uint32 recorded capacity;
    //   int32 format rate (Hz); int32 format bit rate (kbit/s); int32 format channels;
    //   int32 analysed rate (Hz); int32 analysed bit rate (bit/s) -- these two only under schema 3 or
    //   when the old-format flag is clear; from schema 2 on (not in the older component formats) the linkage
    //   record.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_exportMode = PublishSettings;
    int32_t m_id = 0;
    std::string m_name;
    std::string m_path;
    CLinkage m_linkage;
    int32_t m_folderId = 0;

private:
    SoundInsPtr m_sound;
    std::unique_ptr<SoundFormat> m_format;
};
