#pragma once

#include "model/effects_config.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class CInstance;
class CLayer;
struct EffectEntry;

// What the timeline button bar decides without a window: the buttons an enable mask leaves on, the Add
// Effects menu built from the effect catalogue, a menu choice, and an effect applied through the effect
// plug-in. CTMBTNDlg shows the buttons and the menu and calls it.

// The five buttons in the bar's order: Add Effects, Add Sounds, Remove, Move Up, Move Down.
inline constexpr std::array<int, 5> kTimelineButtonIds = {2122, 2123, 2124, 2126, 2127};
// Which of them a mask enables (0x01 none, else 0x02 Add Effects ... 0x20 Move Down).
std::array<bool, 5> ButtonsForMask(int mask);

// The first id of the Add Effects menu's items.
inline constexpr int kFirstEffectItem = 10000;

struct EffectMenuItem {
    int id = 0;
    std::string text;
};
struct EffectMenuCategory {
    std::string name;
    std::vector<EffectMenuItem> items;
};
// Each category's effects in Style order with consecutive ids from 10000, then the Motion Path submenu
// (Oval, Pen, Line, Pencil) and "Select...".
struct EffectMenu {
    std::vector<EffectMenuCategory> categories;
    std::vector<EffectMenuItem> motionPaths;
    EffectMenuItem select;
    int effectCount = 0;
};
EffectMenu BuildEffectMenu(const EffectsConfig& config);

// What a menu choice asks for, once it has found the element to work on.
struct EffectChoice {
    enum Kind { kNothing, kEffect, kMotionPath, kWizard } kind = kNothing;
    int32_t category = 0, style = 0; // kEffect: the catalogue's Type and Style
    std::string name;                // kEffect: the effect's name
    int32_t shapeKind = 0;           // kMotionPath: the Draw tool's shape (DrawShapeKind)
};
// The choice an item id makes in the catalogue (kNothing for an id below 10000 or past "Select...").
EffectChoice ChooseEffectItem(const EffectsConfig& config, int commandId);

class TimelineButtonBarCore {
public:
    // The program folder the effect catalogue and plug-in are found under (GetAppDirectory() when empty).
    explicit TimelineButtonBarCore(std::filesystem::path programFolder = {});

    // Add Effects: false when the effect modules are not installed (the user is told) or the catalogue is
    // empty; else the catalogue is kept for the menu choice.
    bool LoadCatalogue();
    const EffectsConfig& Catalogue() const { return m_catalogue; }
    bool HasCatalogue() const { return !m_catalogue.empty(); }
    EffectMenu Menu() const { return BuildEffectMenu(m_catalogue); }

    // A command while the catalogue is kept: needs the current selection's element (its layer's first
    // instance); without it nothing happens and the catalogue stays. Otherwise the catalogue is emptied and
    // the choice is carried out: an effect applied, a motion path tool selected with the element as its
    // target, or the effect wizard (the returned choice says which; kNothing when nothing was done).
    EffectChoice OnMenuChoice(int commandId);

    // Appends the effect to the instance's effects after its last one, lets the plug-in make it, and gives
    // the layer an effect row for it; records undo step 247. False, with the instance as it was, when the
    // plug-in cannot be loaded, lacks an entry point, or makes nothing.
    bool ApplyEffect(CInstance& instance, CLayer& layer, EffectEntry entry);

    // The plug-in's file under the program folder.
    std::filesystem::path EffectLibraryPath() const;

private:
    std::filesystem::path m_programFolder;
    EffectsConfig m_catalogue;
};

// Whether the Remove button fits the first selected layer: an effect row, an empty or sound layer, or an
// element with effects.
bool CanRemoveFirstSelectedLayer();
