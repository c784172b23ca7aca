/*
 * Fills, compares and stores a library sound, whose encoded data and format record may each be
 * absent. LoadFile only makes both anew and sets the names; SetSoundInstance and SetFormat bring
 * in the contents. IsSameSound tells an absent part from an empty one, but Serialize stores
 * defaults for what is absent, so an element that has been loaded holds both.
 */
#include "model/sound_element.h"

CSoundElement::CSoundElement(const CSoundElement& other)
    : CElement(other), m_exportMode(other.m_exportMode), m_id(other.m_id), m_name(other.m_name), m_path(other.m_path),
      m_linkage(other.m_linkage), m_folderId(other.m_folderId) {
    if (other.m_sound)
        m_sound.reset(other.m_sound->Clone().release());
    if (other.m_format)
        m_format = std::make_unique<SoundFormat>(*other.m_format);
}

void CSoundElement::LoadFile(const std::string& path) {
    m_sound.reset(CreateSoundIns());
    m_format = std::make_unique<SoundFormat>();
    // Both kinds of separator count, whatever the platform: "music/loop.mp3" gives "loop.mp3". A
    // path that ends in a separator gives an empty name.
    const size_t cut = path.find_last_of("/\\");
    m_name = cut == std::string::npos ? path : path.substr(cut + 1);
    m_path = path;
    m_id = -1;
}

void CSoundElement::SetSoundInstance(CSoundImpl* sound) {
    // Resetting the holder to the pointer it already has would free the sound and keep a dangling
    // pointer.
    if (sound == m_sound.get())
        return;
    m_sound.reset(sound);
}

void CSoundElement::SetFormat(const SoundFormat& format) {
    if (!m_format)
        m_format = std::make_unique<SoundFormat>();
    *m_format = format;
}

void CSoundElement::SetNames(const std::string& name, const std::string& path) {
    m_name = name;
    m_path = path;
}

bool CSoundElement::IsSameSound(const CSoundElement& other) const {
    if (m_exportMode != other.m_exportMode)
        return false;
    // Two absent records match, an absent and a present one do not, even if the present one holds
    // the defaults.
    if (bool(m_format) != bool(other.m_format) || (m_format && !(*m_format == *other.m_format)))
        return false;
    // Past this point both sounds exist; without this step the references below could bind to
    // null.
    if (!m_sound || !other.m_sound)
        return !m_sound && !other.m_sound;
    const CSoundImpl& a = *m_sound;
    const CSoundImpl& b = *other.m_sound;
    return a.m_formatCode == b.m_formatCode && a.m_rateCode == b.m_rateCode && a.m_is16Bit == b.m_is16Bit &&
           a.m_isStereo == b.m_isStereo && a.m_sampleCount == b.m_sampleCount && a.m_seekSamples == b.m_seekSamples &&
           a.m_data == b.m_data;
}

void CSoundElement::Serialize(CArchive& ar, int schema) {
    ar.Field(m_id);
    ar.Field(m_name);
    ar.Field(m_path);
    ar.Field(m_folderId);
    ar.Field(m_exportMode);

    if (ar.IsStoring()) {
        // An element that never had a sound stores an empty one, with the default format.
        const CSoundImpl* s = m_sound.get();
        const SoundFormat format = m_format ? *m_format : SoundFormat{};
        const uint32_t n = s ? s->GetDataLength() : 0;
        ar.WriteByte(s ? s->m_formatCode : 0);
        ar.WriteByte(s ? s->m_rateCode : 0);
        ar.WriteByte(s ? s->m_is16Bit : 0);
        ar.WriteByte(s ? s->m_isStereo : 0);
        ar.WriteUInt32(s ? s->m_sampleCount : 0);
        ar.WriteInt16(s ? s->m_seekSamples : 0);
        ar.WriteUInt32(n);
        if (n)
            ar.WriteBytes(s->GetData(), n);
        ar.WriteUInt32(s ? s->GetCapacity() : 0);
        ar.WriteInt32(format.m_sampleRate);
        ar.WriteInt32(format.m_bitRate);
        ar.WriteInt32(format.m_channels);
        ar.WriteInt32(s ? s->m_rate : 0);
        ar.WriteInt32(s ? s->m_bitRate : 0);
        if (schema >= 2)
            m_linkage.Serialize(ar, schema);
        return;
    }

    // The sound and format are read into locals and handed over at the end, so an exception on the
    // way leaves the old ones in place. The id, names, folder and export mode have been
    // overwritten by then.
    SoundInsPtr sound(CreateSoundIns());
    if (!sound)
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, "no memory for a sound");
    ar.Field(sound->m_formatCode);
    ar.Field(sound->m_rateCode);
    ar.Field(sound->m_is16Bit);
    ar.Field(sound->m_isStereo);
    ar.Field(sound->m_sampleCount);
    ar.Field(sound->m_seekSamples);
    const uint32_t n = ar.ReadUInt32();
    // The length is checked against the archive before the buffer is made.
    if (n > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "sound data longer than the file");
    if (!sound->Allocate(n))
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, "no memory for the sound data");
    if (n)
        ar.ReadBytes(sound->GetData(), n);
    sound->SetCapacity(ar.ReadUInt32());
    auto format = std::make_unique<SoundFormat>();
    ar.Field(format->m_sampleRate);
    ar.Field(format->m_bitRate);
    ar.Field(format->m_channels);
    // Without these two fields in the record, the sound keeps the values it was created with.
    // Schema 3 has them even when the old-format flag is set.
    if (schema == 3 || !GetOldFormatFlag()) {
        ar.Field(sound->m_rate);
        ar.Field(sound->m_bitRate);
    }
    m_sound = std::move(sound);
    m_format = std::move(format);
    // Stricter than the test above: under schema 3 with the old-format flag set, the rates are
    // read but no linkage is.
    if (schema >= 2 && !GetOldFormatFlag())
        m_linkage.Serialize(ar, schema);
}
