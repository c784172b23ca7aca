#pragma once

#include "swf/model/button.h"
#include "swf/tags/tag_base.h"

#include <memory>
#include <span>

class CCharacterBuilder;

// Button definitions and button sounds.
//
// DefineButton2 (34): ButtonId UI16, flags UI8 (TrackAsMenu in bit 0), ActionOffset UI16 (0: no
//   actions; else the bytes from this field to the first BUTTONCONDACTION), BUTTONRECORDs, end UI8 0,
//   the BUTTONCONDACTION list.
// BUTTONRECORD: state flags UI8 (0x08 hit test, 0x04 down, 0x02 over, 0x01 up), CharacterID UI16,
//   PlaceDepth UI16, PlaceMatrix MATRIX, ColorTransform CXFORMWITHALPHA (not in DefineButton), aligned.
// DefineButton (7, read only): ButtonId UI16, BUTTONRECORDs, end UI8 0, then ACTIONRECORDs to the end.
// DefineButtonSound (17): ButtonId UI16, then four times ButtonSoundChar UI16 and, when it is not 0, a
//   SOUNDINFO (record_codecs.h): OverUpToIdle, IdleToOverUp, OverUpToOverDown, OverDownToOverUp.
// Button actions are handed to the decompiler as they are; until one is installed their text is empty.

class CButtonTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsButtonTag() const { return true; }
    // Decodes the body into the button (a file of that SWF version) and attaches the tag: 1, or 0 when
    // the body ends inside a record or its action offset points outside it.
    virtual int Parse(SWFMovieData::CBtn& button, int version) = 0;

    bool m_trackAsMenu = false;
};

class TagDefineButton : public CButtonTagBase {
public:
    static constexpr uint32_t kCode = 7;
    using CButtonTagBase::CButtonTagBase;
    TagDefineButton() = default;
    const char* GetName() const override { return "DefineButton"; }
    int Parse(SWFMovieData::CBtn& button, int version) override;
};

class TagDefineButton2 : public CButtonTagBase {
public:
    static constexpr uint32_t kCode = 34;
    using CButtonTagBase::CButtonTagBase;
    TagDefineButton2() = default;
    const char* GetName() const override { return "DefineButton2"; }
    int Parse(SWFMovieData::CBtn& button, int version) override;
    // Encodes the button under the tag's character id; the records' symbol indices become character ids
    // through the builder (std::out_of_range for an index outside the movie). 1, or 0 without a record
    // when the records are too long for the action offset.
    int Build(const SWFMovieData::CBtn& button, const CCharacterBuilder& builder);
};

class TagDefineButtonSound : public TagBase {
public:
    static constexpr uint32_t kCode = 17;
    using TagBase::TagBase;
    TagDefineButtonSound() = default;
    const char* GetName() const override { return "DefineButtonSound"; }
    // Stores the sounds in the button of its id found in the reader's symbols (ignored when there is
    // none); a sound reference that is no sound symbol becomes 0. 1, or 0 when the body ends early.
    int Read(std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols);
    // See WriteButtonSound.
    int Build(const SWFMovieData::CBtn& button, const CCharacterBuilder& builder, uint16_t buttonId);

    uint16_t m_buttonId = 0;
};

// Writes the DefineButtonSound of a button written under buttonId: 1, or 0 (no record) when none of its
// four transitions has a sound.
int WriteButtonSound(TagDefineButtonSound& tag, const SWFMovieData::CBtn& button, const CCharacterBuilder& builder,
                     uint16_t buttonId);
