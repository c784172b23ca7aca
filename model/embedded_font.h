#pragma once

#include "model/model_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A font a movie brought with it from a SWF file: the outlines, characters and layout of its DefineFont2 or
// DefineFont3 tag, kept as the file gave them, so that the movie's texts in that font are published with the
// very glyphs and metrics they were made with rather than those of an installed font of the same name.
class CEmbeddedFont : public CModelObject {
public:
    // The kept bytes are shared between copies: nothing changes them once read.
    std::unique_ptr<CEmbeddedFont> Clone() const { return std::make_unique<CEmbeddedFont>(*this); }

    // The tag's body after its character id.
    const std::vector<uint8_t>& Body() const;
    void SetBody(uint16_t tagCode, std::vector<uint8_t> body);
    uint16_t TagCode() const { return m_tagCode; }

    // string name; int32 style; int32 tag code; uint32 n; n bytes of the body.
    void Serialize(CArchive& ar, int schema) override;

    std::string m_name;  // the font's name, compared ignoring case
    uint8_t m_style = 0; // bit 0 bold, bit 1 italic

private:
    uint16_t m_tagCode = 0;
    std::shared_ptr<const std::vector<uint8_t>> m_body;
};
