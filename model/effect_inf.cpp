/*
 * Copies, compares, stores and fills in the parameters of one effect. operator=, IsEqual and
 * Serialize each name the fields one by one, so a new field has to be added to all three by hand.
 * The category and effect id choose the file and section that ApplyIniDefaults reads, so they must
 * be set before it is called.
 */
#include "model/effect_inf.h"

#include "model/model_strings.h"
#include "platform/ini_file.h"

#include <iterator>
#include <string>

CEffectInf& CEffectInf::operator=(const CEffectInf& o) {
    if (this == &o)
        return *this;
    m_category = o.m_category;
    m_effectId = o.m_effectId;
    m_frameCount = o.m_frameCount;
    m_breakApart = o.m_breakApart;
    m_pieceOrder = o.m_pieceOrder;
    m_loop = o.m_loop;
    m_interval = o.m_interval;
    m_addBorder = o.m_addBorder;
    m_borderWidth = o.m_borderWidth;
    m_borderColour = o.m_borderColour;
    m_customFill = o.m_customFill;
    m_fillType = o.m_fillType;
    m_fillColour = o.m_fillColour;
    m_fillGradient = o.m_fillGradient ? std::make_unique<CGradient>(*o.m_fillGradient) : nullptr;
    m_gradientAngle = o.m_gradientAngle;
    m_moveEase = o.m_moveEase;
    m_scaleEase = o.m_scaleEase;
    m_rotateType = o.m_rotateType;
    m_rotateTimes = o.m_rotateTimes;
    m_scaleX = o.m_scaleX;
    m_scaleY = o.m_scaleY;
    m_moveX = o.m_moveX;
    m_moveY = o.m_moveY;
    m_radius = o.m_radius;
    m_skewXAngle = o.m_skewXAngle;
    m_skewYAngle = o.m_skewYAngle;
    return *this;
}

void CEffectInf::SetEffect(int32_t category, int32_t effectId) {
    m_category = category;
    m_effectId = effectId;
}

bool CEffectInf::IsEqual(const CEffectInf& o) const {
    // Gradients are compared by content, not by address, so two objects that each own one can be
    // equal; one gradient against none is unequal.
    bool gradients = (!m_fillGradient && !o.m_fillGradient) ||
                     (m_fillGradient && o.m_fillGradient && m_fillGradient->IsEqual(*o.m_fillGradient));
    return gradients && m_category == o.m_category && m_effectId == o.m_effectId && m_frameCount == o.m_frameCount &&
           m_breakApart == o.m_breakApart && m_pieceOrder == o.m_pieceOrder && m_loop == o.m_loop &&
           m_interval == o.m_interval && m_addBorder == o.m_addBorder && m_borderWidth == o.m_borderWidth &&
           m_borderColour == o.m_borderColour && m_customFill == o.m_customFill && m_fillType == o.m_fillType &&
           m_fillColour == o.m_fillColour && m_gradientAngle == o.m_gradientAngle && m_moveEase == o.m_moveEase &&
           m_scaleEase == o.m_scaleEase && m_rotateType == o.m_rotateType && m_rotateTimes == o.m_rotateTimes &&
           m_scaleX == o.m_scaleX && m_scaleY == o.m_scaleY && m_moveX == o.m_moveX && m_moveY == o.m_moveY &&
           m_radius == o.m_radius && m_skewXAngle == o.m_skewXAngle && m_skewYAngle == o.m_skewYAngle;
}

void CEffectInf::ApplyIniDefaults(const std::filesystem::path& effectFolder) {
    std::string_view file = EffectCategoryFile(m_category);
    // NoCategory and unknown categories have no file, and the values stay as they were.
    if (file.empty())
        return;
    const quarnel::IniFile ini(effectFolder / file);
    const std::string section = std::to_string(m_effectId);
    // The order must match kEffectIniKeys, as one index serves both: the key at index 4 fills
    // m_scaleX. The gradient angle is not among them, although Serialize stores it alongside.
    int32_t* const values[] = {&m_moveEase, &m_scaleEase, &m_rotateType, &m_rotateTimes, &m_scaleX,    &m_scaleY,
                               &m_moveX,    &m_moveY,     &m_radius,     &m_skewXAngle,  &m_skewYAngle};
    for (size_t k = 0; k < std::size(values); ++k) {
        const std::string key(ModelStrings::kEffectIniKeys[k]);
        // The separate flag lets a file set a value to 0 on purpose. With its flag at 0, m_scaleX
        // keeps what it held, 101 in a new object.
        if (ini.GetInt(section, key + std::string(ModelStrings::kIniFlagSuffix), 0) != 0)
            *values[k] = ini.GetInt(section, key, 0);
    }
}

std::string_view EffectCategoryFile(int32_t category) {
    switch (category) {
    case CEffectInf::Entrance:
        return ModelStrings::kEntranceIni;
    case CEffectInf::Showing:
        return ModelStrings::kShowingIni;
    case CEffectInf::Exit:
        return ModelStrings::kExitIni;
    }
    return {};
}

// The call order is the stored layout for reading and writing alike, so moving a line breaks
// existing data. Without a gradient it comes to eight int32, one float32, five bytes and the
// closing twelve int32: 32 + 4 + 5 + 48 = 89 bytes.
void CEffectInf::Serialize(CArchive& ar, int schema) {
    // The stored order differs from the declared one: piece order and loop come before break apart.
    ar.Field(m_category);
    ar.Field(m_effectId);
    ar.Field(m_frameCount);
    ar.Field(m_pieceOrder);
    ar.Field(m_loop);
    ar.Field(m_interval);
    ar.Field(m_breakApart);
    ar.Field(m_addBorder);
    ar.Field(m_borderWidth);
    ar.Field(m_borderColour);
    ar.Field(m_customFill);
    ar.Field(m_fillType);
    ar.Field(m_fillColour);
    // Loading overwrites this flag before it is used: set, it makes a new gradient for Serialize
    // to fill; clear, it drops a gradient held before.
    bool hasGradient = m_fillGradient != nullptr;
    ar.Field(hasGradient);
    if (ar.IsLoading())
        m_fillGradient = hasGradient ? std::make_unique<CGradient>() : nullptr;
    if (m_fillGradient)
        m_fillGradient->Serialize(ar, schema);
    for (int32_t* v : {&m_gradientAngle, &m_moveEase, &m_scaleEase, &m_rotateType, &m_rotateTimes, &m_scaleX, &m_scaleY,
                       &m_moveX, &m_moveY, &m_radius, &m_skewXAngle, &m_skewYAngle})
        ar.Field(*v);
}
