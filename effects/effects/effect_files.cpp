/*
 * Reads typed values from effect ini files and turns the names found in them into paths inside the
 * effect folder. Bad input becomes a neutral value instead of an error: a refused name gives an
 * empty path, an empty path gives a reader without a file, and that reader returns 0 or empty
 * text.
 */
#include "effects/effects/effect_files.h"

#include "effects/effects/effects_strings.h"
#include "model/effect_inf.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kMaxValueLength = 259;
// Far beyond any scale, move or angle an effect uses; larger values would only overflow the engine's sums.
constexpr double kMaxReal = 1e7;
} // namespace

EffectIniFile::EffectIniFile(const std::filesystem::path& path) {
    if (!path.empty())
        m_file.emplace(path);
}

int EffectIniFile::Int(std::string_view section, std::string_view key) const {
    return m_file ? m_file->GetInt(section, key, 0) : 0;
}

double EffectIniFile::Real(std::string_view section, std::string_view key) const {
    if (!m_file)
        return 0.0;
    const double value = m_file->GetDouble(section, key, 0.0);
    // Finiteness is tested first because a clamp would let NaN through and turn infinity into the
    // limit.
    return std::isfinite(value) ? std::clamp(value, -kMaxReal, kMaxReal) : 0.0;
}

std::string EffectIniFile::String(std::string_view section, std::string_view key) const {
    if (!m_file)
        return {};
    std::string value = m_file->GetString(section, key, {});
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return value;
}

// Goes through Int, so a flag that is absent counts as not set.
bool EffectIniFile::Flag(std::string_view section, std::string_view key) const {
    return Int(section, std::string(key) + std::string(EffectStrings::kFlagSuffix)) != 0;
}

const std::filesystem::path& EffectModuleFolder() {
    // Initialised at the first call; later calls return a reference to the same object.
    static const std::filesystem::path folder = quarnel::ThisModuleFolder();
    return folder;
}

std::filesystem::path EffectFilePath(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty())
        return {};
    try {
        return quarnel::JoinRelative(folder, name);
    } catch (const quarnel::PathError&) {
        return {};
    }
}

std::filesystem::path CategoryFilePath(const std::filesystem::path& folder, int category) {
    return EffectFilePath(folder, EffectCategoryFile(category));
}
