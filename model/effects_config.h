#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// The catalogue of available effects, grouped in categories (1 entrance, 2 showing, 3 exit), read from the
// effect catalogue file beside the program. The "Add Effects" menu and the effect wizard are built from it.
struct EffectCategory {
    int32_t m_type = 0;
    std::string m_name;
    std::map<int32_t, std::string> m_effects; // style → effect name, ascending
};

using EffectsConfig = std::map<int32_t, EffectCategory>; // type → category, ascending

// The catalogue file: <Category> holding <Effects> categories (each with <Name> and <Type>) holding <Effect>
// entries (each with <Name> and <Style>). The first category of a type keeps its name and gathers the
// effects of later ones of that type; the first effect of a style wins. A root of another name gives an
// empty catalogue; a file that does not load is reported through the message sink and gives an empty one.
EffectsConfig ReadEffectsConfig(const std::filesystem::path& path);
// The program's own catalogue file, in the effects folder beside the program.
std::filesystem::path DefaultEffectsConfigPath();

// The steps of the reader: the categories below the root, the effects of one category, one effect.
void ReadEffectCategories(const pugi::xml_node& root, EffectsConfig& config);
void ReadEffectEntries(const pugi::xml_node& categoryNode, EffectCategory& category);
void ReadEffectEntry(const pugi::xml_node& effectNode, EffectCategory& category);
