#include "swf/tags/button_tags.h"

#include "decompiler/scriptlens.h"
#include "swf/action_text.h"
#include "swf/character_builder.h"
#include "swf/record_codecs.h"
#include "swf/tags/global_temp_buffer.h"

using SWFMovieData::ButtonRecord;
using SWFMovieData::CBtn;
using SWFMovieData::SoundInfo;

namespace {

// Records until the end byte; false when the body ends first.
bool ReadButtonRecords(BitStream& s, CBtn& button, bool withColorTransform) {
    for (;;) {
        // A record's matrix and colour transform are bit-packed and may end inside a byte, while
        // the next record starts on a whole one.
        s.AlignRead();
        const uint32_t flags = s.ReadUI8();
        // Failure is tested before the end byte, so a body that simply stops is not mistaken for a
        // finished list. Records read up to then stay in the button.
        if (s.Failed())
            return false;
        if (flags == 0)
            return true;
        ButtonRecord r;
        r.stateFlags = uint8_t(flags);
        r.characterId = uint16_t(s.ReadUI16());
        r.depth = uint16_t(s.ReadUI16());
        ReadMatrix(r.matrix, s);
        if (withColorTransform)
            ReadColorTransform(r.colorTransform, s);
        if (s.Failed())
            return false;
        button.m_records.push_back(r);
        button.AddDependency(r.characterId);
    }
}

void TakeActions(CBtn& button, const uint8_t* actions, uint32_t length, int kind, int version) {
    button.m_actions.Refer(actions, length);
    button.m_actionScript = length ? DecompileActions(actions, length, kind, version) : std::string();
}

} // namespace

int TagDefineButton2::Build(const CBtn& button, const CCharacterBuilder& builder) {
    const uint8_t* actions = button.m_actions.Data();
    const uint32_t actionLength = actions ? button.m_actions.Length() : 0;
    size_t recordsEnd = 0;
    auto body = WriteToScratch(5 + 40 * button.m_records.size() + 1 + actionLength, [&](BitStream& s) {
        s.WriteUI16(m_characterId);
        s.WriteUI8(button.m_trackAsMenu ? 1 : 0);
        s.WriteUI16(0); // ActionOffset, set below
        for (const ButtonRecord& r : button.m_records) {
            s.WriteUI8(r.stateFlags);
            s.WriteUI16(builder.CharacterIdOf(r.characterId));
            s.WriteUI16(r.depth);
            WriteMatrix(r.matrix, s);
            WriteColorTransform(r.colorTransform, s);
            s.AlignWrite();
        }
        s.WriteUI8(0);
        // Taken behind the end byte, which is where the actions begin.
        recordsEnd = s.ByteLength();
        if (actionLength)
            s.WriteBytes(actions, actionLength);
    });
    // The offset counts from its own field (byte 3) to the actions.
    const size_t offset = actionLength ? recordsEnd - 3 : 0;
    // The field has 16 bits, so a larger offset fails the build instead of being cut.
    if (!body || offset > 0xFFFF)
        return 0;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    // The offset depends on the size of the packed records, so it is patched into the finished
    // record over the zero written earlier.
    MutableBody()[3] = uint8_t(offset);
    MutableBody()[4] = uint8_t(offset >> 8);
    m_trackAsMenu = button.m_trackAsMenu;
    return 1;
}

int TagDefineButton2::Parse(CBtn& button, int version) {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    m_trackAsMenu = s.ReadUI8() != 0;
    button.m_trackAsMenu = m_trackAsMenu;
    const uint32_t actionOffset = s.ReadUI16();
    // The sum is made in 64 bits and checked before any pointer is formed from it, so the actions
    // cannot start beyond the body.
    bool ok = !s.Failed() && 3 + uint64_t(actionOffset) <= m_length;
    ok = ok && ReadButtonRecords(s, button, true);
    // The actions are found by the offset, not by where the records ended, and run to the end of
    // the body: offset 20 in a body of 50 gives 27 bytes from byte 23.
    if (ok && actionOffset)
        TakeActions(button, GetBody() + 3 + actionOffset, m_length - 3 - actionOffset, kActionBlockButtonConditions, version);
    AttachTo(button);
    return ok ? 1 : 0;
}

int TagDefineButton::Parse(CBtn& button, int version) {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    const bool ok = !s.Failed() && ReadButtonRecords(s, button, false);
    if (ok) {
        // This older tag has no offset field; its actions follow the end byte directly, so the
        // stream's position marks their start.
        const size_t at = size_t(s.ReadPosition() - GetBody());
        TakeActions(button, GetBody() + at, uint32_t(m_length - at), kActionBlockButtonRelease, version);
    }
    AttachTo(button);
    return ok ? 1 : 0;
}

int WriteButtonSound(TagDefineButtonSound& tag, const CBtn& button, const CCharacterBuilder& builder,
                     uint16_t buttonId) {
    return tag.Build(button, builder, buttonId);
}

int TagDefineButtonSound::Build(const CBtn& button, const CCharacterBuilder& builder, uint16_t buttonId) {
    // Two bytes for the button id, then two for each sound slot, used or not, plus the sound info
    // of the used ones.
    size_t size = 2;
    bool any = false;
    for (const SoundInfo& info : button.m_sounds) {
        size += 2;
        if (info.soundIndex) {
            any = true;
            size += SoundInfoSize(info);
        }
    }
    // A button without sounds needs no tag, so 0 here means nothing was written.
    if (!any)
        return 0;
    auto body = WriteToScratch(size, [&](BitStream& s) {
        s.WriteUI16(buttonId);
        for (const SoundInfo& info : button.m_sounds) {
            // An id of zero marks an empty slot with no sound info behind it. Read relies on the
            // same rule to stay in step.
            const uint16_t id = info.soundIndex ? builder.CharacterIdOf(info.soundIndex) : 0;
            s.WriteUI16(id);
            if (id)
                WriteSoundInfo(info, s);
        }
    });
    if (!body)
        return 0;
    m_buttonId = buttonId;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    return 1;
}

int TagDefineButtonSound::Read(std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols) {
    BitStream s = BodyStream();
    m_buttonId = uint16_t(s.ReadUI16());
    if (s.Failed())
        return 0;
    SWFMovieData::CSymbol* symbol = SWFMovieData::FindSymbolById(symbols, m_buttonId);
    // An id that names no button is not an error; the rest of the tag is ignored.
    if (!symbol || symbol->GetKind() != SWFMovieData::kButton)
        return 1;
    auto& button = static_cast<CBtn&>(*symbol);
    for (SoundInfo& entry : button.m_sounds) {
        SoundInfo info;
        const uint32_t id = s.ReadUI16();
        SWFMovieData::CSymbol* sound = SWFMovieData::FindSymbolById(symbols, id);
        info.soundIndex = sound && sound->GetKind() == SWFMovieData::kSound ? uint16_t(id) : 0;
        // The sound info follows the reference as written, whatever it names.
        if (id && !ReadSoundInfo(info, s))
            return 0;
        if (s.Failed())
            return 0;
        // The slot is replaced only after its data was read whole. A reference to something other
        // than a sound leaves it empty.
        entry = info.soundIndex ? std::move(info) : SoundInfo();
    }
    return 1;
}
