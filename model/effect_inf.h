#pragma once

#include "model/gradient.h"

#include <filesystem>
#include <string_view>

// The parameters of one effect applied to an instance. The eleven values read from the effect's ini file
// default to one past their usable range, which the effect library takes as unset.
class CEffectInf : public CModelObject {
public:
    enum Category : int32_t { NoCategory = 0, Entrance = 1, Showing = 2, Exit = 3 };

    explicit CEffectInf(int32_t category = NoCategory, int32_t effectId = 0)
        : m_category(category), m_effectId(effectId) {}
    CEffectInf(const CEffectInf& other) { *this = other; }
    // Every field; the gradient deep-copied.
    CEffectInf& operator=(const CEffectInf& other);

    void SetEffect(int32_t category, int32_t effectId);
    // Every field equal, and both without a gradient or both with equal ones.
    bool IsEqual(const CEffectInf& other) const;

    // The effect's defaults from its category's parameter file in the effect folder, section the decimal
    // effect id: each of the eleven ini-backed values whose key followed by "Flag" reads non-zero takes the
    // key's value; the others keep theirs.
    void ApplyIniDefaults(const std::filesystem::path& effectFolder);

    // category; effect id; frame count; piece order; byte loop; interval; byte break apart; byte add border;
    // float32 border width; border colour; byte custom fill; fill type; fill colour; byte 1 when a gradient
    // follows; the gradient; then twelve int32: the gradient angle and the eleven ini-backed values. 89
    // bytes without a gradient.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_category = NoCategory;
    int32_t m_effectId = 0;
    int32_t m_frameCount = 0;
    bool m_breakApart = true;
    int32_t m_pieceOrder = 0;
    bool m_loop = true;
    int32_t m_interval = 5;
    bool m_addBorder = false;
    float m_borderWidth = 0.0f;
    int32_t m_borderColour = 0;
    bool m_customFill = false;
    int32_t m_fillType = 0;
    int32_t m_fillColour = 0; // the solid custom fill's colour word
    std::unique_ptr<CGradient> m_fillGradient;
    int32_t m_gradientAngle = 0; // direction of a linear custom fill, degrees
    int32_t m_moveEase = 101;
    int32_t m_scaleEase = 101;
    int32_t m_rotateType = 1;
    int32_t m_rotateTimes = -1;
    int32_t m_scaleX = 101;
    int32_t m_scaleY = 101;
    int32_t m_moveX = 2881;
    int32_t m_moveY = 2881;
    int32_t m_radius = -1;
    int32_t m_skewXAngle = 181;
    int32_t m_skewYAngle = 181;
};

// The parameter file of a category ("Entrance.ini", "Showing.ini", "Export.ini"); empty for other values.
std::string_view EffectCategoryFile(int32_t category);
