/*
 * Maps action code bytes to their names. One list of code and name pairs is the single source: a
 * 256-slot array indexed by code is derived from it at compile time, and the result texts are
 * built from it on first use. Lookups are therefore plain indexing, and a uint8_t code cannot run
 * past either array. Adding an action here makes it known to all the lookups at once.
 */
#include "decompiler/action_table.h"

#include <array>
#include <string>

namespace scriptlens {

namespace {

// The array size must equal the number of rows. More rows do not compile, while a spare slot would
// be code 0 with a null name: it would wipe the name of 0x00 in MakeNames and hand
// ActionResultKind a null pointer to build a string from.
constexpr std::array<ActionCodeEntry, 100> kActions{{
    {0x00, "End"},
    {0x04, "ActionNextFrame"},
    {0x05, "ActionPrevFrame"},
    {0x06, "ActionPlay"},
    {0x07, "ActionStop"},
    {0x08, "ActionToggleQuality"},
    {0x09, "ActionStopSounds"},
    {0x0A, "ActionAdd"},
    {0x0B, "ActionSubtract"},
    {0x0C, "ActionMultiply"},
    {0x0D, "ActionDivide"},
    {0x0E, "ActionEquals"},
    {0x0F, "ActionLess"},
    {0x10, "ActionAnd"},
    {0x11, "ActionOr"},
    {0x12, "ActonNot"},
    {0x13, "ActionStringEquals"},
    {0x14, "ActionStringLength"},
    {0x15, "ActionStringExtract"},
    {0x17, "ActionPop"},
    {0x18, "ActionToInteger"},
    {0x1C, "ActionGetVariable"},
    {0x1D, "ActionSetVariable"},
    {0x20, "ActionSetTarget2"},
    {0x21, "ActionStringAdd"},
    {0x22, "ActionGetProperty"},
    {0x23, "ActionSetProperty"},
    {0x24, "ActionCloneSprite"},
    {0x25, "ActionRemoveSprite"},
    {0x26, "ActionTrace"},
    {0x27, "ActionStartDrag"},
    {0x28, "ActionEndDrag"},
    {0x29, "ActionStringLess"},
    {0x2A, "ActionThrow"},
    {0x2B, "ActionCastOp"},
    {0x2C, "ActionImplementsOp"},
    {0x30, "ActionRandomNumber"},
    {0x31, "ActionMBStringLength"},
    {0x32, "ActionCharToAscii"},
    {0x33, "ActionAsciiToChar"},
    {0x34, "ActionGetTime"},
    {0x35, "ActionMBStringExtract"},
    {0x36, "ActionMBCharToAscii"},
    {0x37, "ActionMBAsciiToChar"},
    {0x3A, "ActionDelete"},
    {0x3B, "ActionDelete2"},
    {0x3C, "ActionDefineLocal"},
    {0x3D, "ActionCallFunction"},
    {0x3E, "ActionReturn"},
    {0x3F, "ActionModulo"},
    {0x40, "ActionNewObject"},
    {0x41, "ActionDefineLocal2"},
    {0x42, "ActionInitArray"},
    {0x43, "ActionInitObject"},
    {0x44, "ActionTypeOf"},
    {0x45, "ActionTargetPath"},
    {0x46, "ActionEnumerate "},
    {0x47, "ActionAdd2"},
    {0x48, "ActionLess2"},
    {0x49, "ActionEquals2"},
    {0x4A, "ActionToNumber"},
    {0x4B, "ActionToString"},
    {0x4C, "ActionPushDuplicate"},
    {0x4D, "ActionStackSwap"},
    {0x4E, "ActionGetMember"},
    {0x4F, "ActionSetMember"},
    {0x50, "ActionIncrement"},
    {0x51, "ActionDecrement"},
    {0x52, "ActionCallMethod"},
    {0x53, "ActionNewMethod"},
    {0x54, "ActionInstanceOf"},
    {0x55, "ActionEnumerate2"},
    {0x60, "ActionBitAnd"},
    {0x61, "ActionBitOr"},
    {0x62, "ActionBitXor"},
    {0x63, "ActionBitLShift"},
    {0x64, "ActionBitRShift"},
    {0x65, "ActionBitURShift"},
    {0x66, "ActionStrictEquals"},
    {0x67, "ActionGreater"},
    {0x68, "ActionStringGreater"},
    {0x69, "ActionExtends"},
    {0x81, "ActionGotoFrame"},
    {0x83, "ActionGetURL"},
    {0x87, "ActionStoreRegister"},
    {0x88, "ActionConstantPool"},
    {0x8A, "ActionWaitForFrame"},
    {0x8B, "ActionSetTarget"},
    {0x8C, "ActionGoToLabel"},
    {0x8D, "ActionWaitForFrame2"},
    {0x8E, "ActionDefineFunction2"},
    {0x8F, "ActionTry"},
    {0x94, "ActionWith"},
    {0x96, "ActionPush"},
    {0x99, "ActionJump"},
    {0x9A, "ActionGetURL2"},
    {0x9B, "ActionDefineFunction"},
    {0x9D, "ActionIf"},
    {0x9E, "ActionCall"},
    {0x9F, "ActionGotoFrame2"},
}};

constexpr std::array<const char*, 256> MakeNames() {
    // The braces set every slot to null, and the loop fills only listed codes. The gaps, such as
    // 0x16, stay null, which is what IsKnownAction tests. If a code were listed twice, the later
    // row would win.
    std::array<const char*, 256> names{};
    for (const auto& entry : kActions)
        names[entry.code] = entry.name;
    return names;
}

constexpr std::array<const char*, 256> kNames = MakeNames();

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const ActionCodeEntry> ActionCodeTable() {
    return kActions;
}

bool IsKnownAction(uint8_t code) {
    return kNames[code] != nullptr;
}

const char* ActionName(uint8_t code) {
    return kNames[code];
}

std::string_view ActionResultKind(uint8_t code) {
    // Built once, on the first call, and kept until the program ends, so the returned views do not
    // dangle. Code 0x17 gives "ActionPop result"; 0x46 gives two spaces before "result", because
    // its stored name already ends in one.
    static const std::array<std::string, 256> kinds = [] {
        std::array<std::string, 256> out;
        for (const auto& entry : kActions)
            out[entry.code] = std::string(entry.name) + " result";
        return out;
    }();
    return kinds[code];
}

} // namespace scriptlens
