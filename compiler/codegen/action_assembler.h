#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Collects the AVM1 actions of one action block (a frame script, one handler) as a list of instructions
// with symbolic jump targets, then encodes them: the constant pool first, the actions, the end flag.
//
// Action record: code UI8; when code >= 0x80, length UI16 and that many payload bytes.
//   Push (0x96)         items until the length is used: type UI8, then a string (0), nothing for null (2)
//                       and undefined (3), register UI8 (4), boolean UI8 (5), double (6, high 32 bits
//                       first), int32 (7), constant index UI8 (8) or UI16 (9)
//   Jump/If (0x99/0x9D) offset SI16 from the end of the record
//   ConstantPool (0x88) count UI16, count strings
//   sized blocks        DefineFunction, DefineFunction2, With: the last UI16 of the payload is the byte
//                       size of the code that follows; Try: three sizes; WaitForFrame(2): a skip count of
//                       actions
namespace scriptloom {

namespace op {
enum : uint8_t {
    End = 0x00,
    NextFrame = 0x04,
    PrevFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    EndDrag = 0x28,
    StringLess = 0x29,
    Throw = 0x2A,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    RandomNumber = 0x30,
    MBStringLength = 0x31,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    MBStringExtract = 0x35,
    MBCharToAscii = 0x36,
    MBAsciiToChar = 0x37,
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    Extends = 0x69,
    GotoFrame = 0x81,
    GetURL = 0x83,
    StoreRegister = 0x87,
    ConstantPool = 0x88,
    WaitForFrame = 0x8A,
    SetTarget = 0x8B,
    GoToLabel = 0x8C,
    WaitForFrame2 = 0x8D,
    DefineFunction2 = 0x8E,
    Try = 0x8F,
    With = 0x94,
    Push = 0x96,
    Jump = 0x99,
    GetURL2 = 0x9A,
    DefineFunction = 0x9B,
    If = 0x9D,
    Call = 0x9E,
    GotoFrame2 = 0x9F,
};
} // namespace op

// The first SWF version whose player knows the action.
int ActionVersion(uint8_t code);

struct PushItem {
    enum Type : uint8_t { String = 0, Null = 2, Undefined = 3, Register = 4, Boolean = 5, Double = 6, Integer = 7 };
    Type type = Undefined;
    std::string text; // String
    double number = 0; // Double
    int32_t integer = 0; // Integer, Register, Boolean
};

class ActionAssembler {
public:
    // swfVersion: the version the actions are for (1 to 7).
    explicit ActionAssembler(int swfVersion);

    int Version() const { return m_version; }

    // Where the actions being added come from, for messages about missing actions.
    void SetPosition(SourcePos pos) { m_pos = pos; }

    int NewLabel();
    void Place(int label);

    void Op(uint8_t code);
    void OpWithPayload(uint8_t code, std::string payload);

    void PushString(std::string_view s);
    void PushNumber(double v);
    void PushInt(int32_t v);
    void PushBool(bool v);
    void PushNull();
    void PushUndefined();
    void PushRegister(int reg);

    void Jump(int label);
    void If(int label);

    // A block whose code runs from here to endLabel: the code size UI16 is appended to the payload.
    // Returns the instruction's index, for SetPayload once the block's code is known.
    int SizedBlock(uint8_t code, std::string payloadBeforeSize, int endLabel);
    void SetPayload(int instruction, std::string payloadBeforeSize);
    // WaitForFrame (payload: frame UI16) or WaitForFrame2 (no payload before the count): the skip count
    // is the number of actions up to endLabel.
    void WaitBlock(uint8_t code, std::string payloadBeforeCount, int endLabel);
    // ActionTry: flags, then the sizes of the try, catch and finally blocks (from the record's end to
    // catchLabel, catchLabel to finallyLabel, finallyLabel to endLabel), then the catch name or register.
    void TryBlock(uint8_t flags, int catchLabel, int finallyLabel, int endLabel, std::string catchTarget);

    // A missing action (for the version) met so far: its code and where; code 0 when none.
    struct Missing {
        uint8_t code = 0;
        SourcePos pos;
    };
    const std::vector<Missing>& MissingActions() const { return m_missing; }

    // Encodes everything added: a constant pool (SWF 5 and later, when strings were pushed), the actions
    // and, when withEnd, the end flag. False with the reason when a jump or a block is out of range, and in
    // `where` (when given) the place in the source of the action that is.
    bool Assemble(std::vector<uint8_t>& out, bool withEnd, std::string& error, SourcePos* where = nullptr) const;

    bool Empty() const { return m_instrs.empty(); }

private:
    enum class Kind : uint8_t { Plain, Push, Branch, Sized, Wait, Try };
    // An instruction in 8 bytes: a large script has millions. Its pushed values live in m_items; its
    // bytes, block target and try parts in m_payloads.
    static constexpr uint32_t kNoPayload = UINT32_MAX;
    struct Instr {
        uint8_t code = 0;
        Kind kind = Kind::Plain;
        uint16_t count = 0;           // Push: the number of items (a push stays below 16,000 bytes)
        uint32_t value = kNoPayload;  // Push: the first item; Branch: the target label; else m_payloads
    };
    // The bytes of an instruction in m_bytes; Sized and Wait: the label they end at; Try: the index in
    // m_tries (its bytes are the flags).
    struct Payload {
        uint32_t at = 0, size = 0;
        int32_t label = -1;
    };
    // A pushed value in 32 bits: its tag in the low 3 bits (the push type, but kWideInteger), above them
    // a string's index (see StringAt), a register or boolean, a small integer, or (double, wide
    // integer) an index in m_wide.
    using Item = uint32_t;
    static constexpr uint32_t kWideInteger = 1;
    struct TryParts {
        int labels[3] = {-1, -1, -1};
        uint32_t tailAt = 0, tailSize = 0; // the catch target after the sizes, in m_bytes
    };
    struct Position {
        uint32_t instruction = 0;
        SourcePos pos;
    };

    void Check(uint8_t code);
    void AddItem(PushItem item);
    static PushItem::Type TypeOf(Item item) {
        const uint32_t tag = item & 7;
        return tag == kWideInteger ? PushItem::Integer : static_cast<PushItem::Type>(tag);
    }
    uint32_t Wide(Item item, bool high = false) const { // the 32 bits of a double's half or a wide integer
        return static_cast<uint32_t>(m_wide[item >> 3] >> (high ? 32 : 0));
    }
    uint32_t SmallValue(Item item) const { // a register, a boolean, an integer, a string's index
        if ((item & 7) == PushItem::Integer)
            return static_cast<uint32_t>(static_cast<int32_t>(item) >> 3);
        return (item & 7) == kWideInteger ? Wide(item) : item >> 3;
    }
    uint32_t AddPayload(Payload p);
    Instr& Add(uint8_t code, Kind kind);
    // Keeps bytes in m_bytes; where they start.
    uint32_t Keep(std::string_view bytes);
    std::string_view Bytes(uint32_t at, uint32_t size) const { return std::string_view(m_bytes).substr(at, size); }
    // The index of a pushed string, each distinct string kept once, numbered in the order of first use.
    uint32_t StringIndex(std::string_view text);
    std::string_view StringAt(uint32_t index) const {
        return std::string_view(m_stringBytes).substr(m_stringStarts[index], m_stringStarts[index + 1] - m_stringStarts[index]);
    }
    size_t StringCount() const { return m_stringStarts.size() - 1; }
    size_t ItemSize(const Item& item) const;

    int m_version;
    SourcePos m_pos;
    // Deques: a script's millions of instructions grow without a copy of them all at each doubling.
    std::deque<Instr> m_instrs;
    std::deque<Item> m_items;
    std::deque<Payload> m_payloads;
    std::vector<uint64_t> m_wide;
    std::vector<TryParts> m_tries;
    std::string m_bytes;
    // The distinct pushed strings, one after another (a large script pushes hundreds of thousands): string
    // k is m_stringBytes from m_stringStarts[k] to m_stringStarts[k + 1]. m_stringSlots is a hash table of
    // their indexes plus one (0: free), at most half full.
    std::string m_stringBytes;
    std::vector<uint32_t> m_stringStarts{0};
    std::vector<uint32_t> m_stringSlots;
    std::deque<int> m_labels; // label -> instruction index it stands before
    size_t m_barrier = 0;      // a push may merge into the previous one only while no label stands between
    size_t m_pushBytes = 0;    // bytes of the last push so far (estimate with strings inline)
    std::vector<Missing> m_missing;
    // Where the actions come from: the first instruction added at each new position, with the position.
    std::deque<Position> m_positions;
    SourcePos PositionOf(size_t instruction) const;
};

// The text of a number as the player shows it (used where SWF 4 pushes numbers as strings).
std::string NumberText(double v);

} // namespace scriptloom
