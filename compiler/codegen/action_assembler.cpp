/*
 * Collects ActionScript bytecode as compact instruction records and then writes it out as SWF
 * action bytes. The emitting calls append to shared pools of items, strings, payloads and labels,
 * and an instruction refers to these by index, so nothing has a byte offset until Assemble.
 * Assemble chooses a constant pool, measures the records, fixes the label offsets and writes. A
 * label may be used before Place gives it a spot, so Assemble has to come after the last emitting
 * call. Actions newer than the target version are still added, but noted in m_missing.
 */
#include "compiler/codegen/action_assembler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace scriptloom {

// The listed cases must come before the range test below, because their codes overlap it: Throw is
// 0x2A, which the test for codes up to 0x37 would call version 4 instead of 7.
int ActionVersion(uint8_t code) {
    switch (code) {
    case op::End:
    case op::NextFrame:
    case op::PrevFrame:
    case op::Play:
    case op::Stop:
    case op::ToggleQuality:
    case op::StopSounds:
    case op::GotoFrame:
    case op::GetURL:
        return 1;
    case op::WaitForFrame:
    case op::SetTarget:
    case op::GoToLabel:
        return 3;
    case op::InstanceOf:
    case op::Enumerate2:
    case op::StrictEquals:
    case op::Greater:
    case op::StringGreater:
        return 6;
    case op::Throw:
    case op::CastOp:
    case op::ImplementsOp:
    case op::Extends:
    case op::DefineFunction2:
    case op::Try:
        return 7;
    default:
        break;
    }
    // Codes up to 0x37 that no case claimed count as version 4, with the longer records named
    // here. Whatever is left, unknown codes above 0x37 included, counts as 5.
    if (code <= 0x37 || code == op::Push || code == op::Jump || code == op::If || code == op::GetURL2 ||
        code == op::Call || code == op::GotoFrame2 || code == op::WaitForFrame2)
        return 4;
    return 5;
}

std::string NumberText(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which to_chars would write as "-0".
    if (v == 0)
        return "0";
    char buf[64];
    // Without a format, to_chars gives the shortest text that reads back as the same double, so
    // 0.1 becomes "0.1"; 64 characters are ample for that.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

ActionAssembler::ActionAssembler(int swfVersion) : m_version(swfVersion) {}

// Notes an action the target version lacks, once per code and with the position of its first use.
// It does not stop the action from being added.
void ActionAssembler::Check(uint8_t code) {
    if (ActionVersion(code) <= m_version)
        return;
    for (const auto& m : m_missing)
        if (m.code == code)
            return;
    m_missing.push_back({code, m_pos});
}

// The returned reference points into m_instrs, so it holds only until the next Add.
ActionAssembler::Instr& ActionAssembler::Add(uint8_t code, Kind kind) {
    Check(code);
    // A position is stored just when it changes, so a run of instructions from one source spot
    // shares an entry. The entries rise by instruction index, which the binary search in
    // PositionOf needs.
    if (m_positions.empty() || m_positions.back().pos.line != m_pos.line ||
        m_positions.back().pos.column != m_pos.column || m_positions.back().pos.file != m_pos.file)
        m_positions.push_back({static_cast<uint32_t>(m_instrs.size()), m_pos});
    m_instrs.emplace_back();
    Instr& i = m_instrs.back();
    i.code = code;
    i.kind = kind;
    return i;
}

uint32_t ActionAssembler::AddPayload(Payload p) {
    m_payloads.push_back(p);
    return static_cast<uint32_t>(m_payloads.size() - 1);
}

// Returns an offset rather than a pointer because m_bytes may move as it grows.
uint32_t ActionAssembler::Keep(std::string_view bytes) {
    const auto at = static_cast<uint32_t>(m_bytes.size());
    m_bytes.append(bytes);
    return at;
}

// Gives equal texts the same index. The hash table uses linear probing, and a slot holds the index
// plus 1 so that 0 can mean free.
uint32_t ActionAssembler::StringIndex(std::string_view text) {
    const auto hash = [](std::string_view t) { return std::hash<std::string_view>{}(t); };
    // With an empty table the mask wraps to all ones and the slot means nothing; the probe is then
    // skipped, and the growth step below places the string.
    size_t mask = m_stringSlots.size() - 1;
    size_t slot = hash(text) & mask;
    if (!m_stringSlots.empty())
        for (; m_stringSlots[slot] != 0; slot = (slot + 1) & mask)
            if (StringAt(m_stringSlots[slot] - 1) == text)
                return m_stringSlots[slot] - 1;
    const auto index = static_cast<uint32_t>(StringCount());
    if (m_stringBytes.size() + text.size() > UINT32_MAX)
        throw std::length_error("too many strings pushed");
    m_stringBytes.append(text);
    m_stringStarts.push_back(static_cast<uint32_t>(m_stringBytes.size()));
    // Keeps the table at most half full, so a probe meets a free slot. 32 strings fit in 64 slots;
    // the 33rd doubles the table to 128.
    if (2 * (index + 1) > m_stringSlots.size()) {
        // Grow to twice the size and place every string again, this one too.
        m_stringSlots.assign(std::max<size_t>(64, 2 * m_stringSlots.size()), 0);
        mask = m_stringSlots.size() - 1;
        for (uint32_t k = 0; k <= index; ++k) {
            size_t at = hash(StringAt(k)) & mask;
            while (m_stringSlots[at] != 0)
                at = (at + 1) & mask;
            m_stringSlots[at] = k + 1;
        }
        return index;
    }
    m_stringSlots[slot] = index + 1;
    return index;
}

int ActionAssembler::NewLabel() {
    // -1 marks a label not yet placed. Assemble treats one left that way as standing after the
    // last instruction.
    m_labels.push_back(-1);
    return static_cast<int>(m_labels.size() - 1);
}

void ActionAssembler::Place(int label) {
    // The label stands before the next instruction added. The barrier keeps a later push from
    // merging into the one before the label, since a jump to the label would then miss the merged
    // values.
    m_labels[label] = static_cast<int>(m_instrs.size());
    m_barrier = m_instrs.size();
}

void ActionAssembler::Op(uint8_t code) { Add(code, Kind::Plain); }

void ActionAssembler::OpWithPayload(uint8_t code, std::string payload) {
    const uint32_t at = Keep(payload);
    Add(code, Kind::Plain).value = AddPayload({at, static_cast<uint32_t>(payload.size())});
}

// Packs a value into 32 bits, with the type in the low three and a small value or a pool index in
// the 29 above, then adds it to the current push or starts a new one.
void ActionAssembler::AddItem(PushItem item) {
    if (m_version < 5 && item.type != PushItem::String) {
        // Flash 4 pushes only strings (and floats); numbers travel as their text.
        if (item.type == PushItem::Register) {
            // A register has no text form, so the need for registers is noted instead and the item
            // goes on unchanged.
            Check(op::StoreRegister);
        } else {
            // Null and undefined leave this empty and become an empty string; true becomes "1".
            std::string text;
            if (item.type == PushItem::Double)
                text = NumberText(item.number);
            else if (item.type == PushItem::Integer || item.type == PushItem::Boolean)
                text = std::to_string(item.integer);
            item.type = PushItem::String;
            item.text = std::move(text);
        }
    }
    // The size with strings written in full, type byte included. It serves the merging decision;
    // Assemble measures again once the pool is known.
    size_t size = 1 + (item.type == PushItem::String    ? item.text.size() + 1
                       : item.type == PushItem::Double  ? 8
                       : item.type == PushItem::Integer ? 4
                       : item.type == PushItem::Register || item.type == PushItem::Boolean ? 1
                                                                                            : 0);
    auto wide = [this](uint64_t bits) {
        // The index has to fit in the 29 bits above the type.
        if (m_wide.size() >= (1u << 29))
            throw std::length_error("too many numbers pushed");
        m_wide.push_back(bits);
        return static_cast<uint32_t>((m_wide.size() - 1) << 3);
    };
    Item kept = item.type;
    if (item.type == PushItem::String) {
        const uint32_t index = StringIndex(item.text);
        if (index >= (1u << 29))
            throw std::length_error("too many strings pushed");
        kept |= index << 3;
    } else if (item.type == PushItem::Double) {
        uint64_t bits;
        std::memcpy(&bits, &item.number, 8);
        kept |= wide(bits);
    } else if (item.type == PushItem::Integer && (item.integer < -(1 << 28) || item.integer >= (1 << 28))) {
        // Integers from -268435456 to 268435455 fit beside the type. One outside goes to m_wide,
        // and kWideInteger marks the item as holding an index.
        kept = kWideInteger | wide(static_cast<uint32_t>(item.integer));
    } else {
        // A small value sits in the item itself: the integer 5 becomes 5 << 3 = 40 plus the type.
        kept |= static_cast<uint32_t>(item.integer) << 3;
    }
    // Merge into the previous push when nothing can jump between them and the record stays small. A
    // push's items are the last ones kept, so the merged one follows them.
    if (!m_instrs.empty() && m_barrier < m_instrs.size() && m_instrs.back().kind == Kind::Push &&
        m_pushBytes + size < 16000) {
        // The instruction keeps pointing at its first item and just its count grows. At 15995
        // bytes, a 5-byte integer would reach 16000 and so starts a new push.
        m_items.push_back(kept);
        ++m_instrs.back().count;
        m_pushBytes += size;
        return;
    }
    Instr& push = Add(op::Push, Kind::Push);
    push.value = static_cast<uint32_t>(m_items.size());
    push.count = 1;
    m_items.push_back(kept);
    m_pushBytes = size;
}

void ActionAssembler::PushString(std::string_view s) {
    PushItem i;
    i.type = PushItem::String;
    i.text = std::string(s);
    AddItem(std::move(i));
}

void ActionAssembler::PushNumber(double v) {
    // Whole numbers in the int32 range take 5 bytes instead of 9. Negative zero stays a double
    // because an integer would lose its sign; NaN and the infinities fail the range test and stay
    // doubles too.
    if (v >= -2147483648.0 && v <= 2147483647.0 && v == std::floor(v) && !(v == 0 && std::signbit(v))) {
        PushInt(static_cast<int32_t>(v));
        return;
    }
    PushItem i;
    i.type = PushItem::Double;
    i.number = v;
    AddItem(std::move(i));
}

void ActionAssembler::PushInt(int32_t v) {
    PushItem i;
    i.type = PushItem::Integer;
    i.integer = v;
    AddItem(std::move(i));
}

void ActionAssembler::PushBool(bool v) {
    PushItem i;
    i.type = PushItem::Boolean;
    i.integer = v ? 1 : 0;
    AddItem(std::move(i));
}

void ActionAssembler::PushNull() {
    PushItem i;
    i.type = PushItem::Null;
    AddItem(std::move(i));
}

void ActionAssembler::PushUndefined() {
    PushItem i;
    i.type = PushItem::Undefined;
    AddItem(std::move(i));
}

void ActionAssembler::PushRegister(int reg) {
    PushItem i;
    i.type = PushItem::Register;
    i.integer = reg;
    AddItem(std::move(i));
}

void ActionAssembler::Jump(int label) { Add(op::Jump, Kind::Branch).value = static_cast<uint32_t>(label); }

void ActionAssembler::If(int label) { Add(op::If, Kind::Branch).value = static_cast<uint32_t>(label); }

// Adds a record that ends with the byte length of the block from here to endLabel, which Assemble
// fills in. The returned instruction index is what SetPayload takes to replace the header later.
int ActionAssembler::SizedBlock(uint8_t code, std::string payloadBeforeSize, int endLabel) {
    const uint32_t at = Keep(payloadBeforeSize);
    Add(code, Kind::Sized).value = AddPayload({at, static_cast<uint32_t>(payloadBeforeSize.size()), endLabel});
    return static_cast<int>(m_instrs.size() - 1);
}

void ActionAssembler::SetPayload(int instruction, std::string payloadBeforeSize) {
    // The payload made before stays in m_bytes unused: a function's header is replaced once.
    const uint32_t at = Keep(payloadBeforeSize);
    // The instruction must own a payload, as one from SizedBlock does. Its end label is kept, and
    // the new header may differ in length because sizes are measured in Assemble.
    Payload& p = m_payloads[m_instrs[static_cast<size_t>(instruction)].value];
    p.at = at;
    p.size = static_cast<uint32_t>(payloadBeforeSize.size());
}

// Like SizedBlock, but the closing field is one byte and counts actions instead of bytes.
void ActionAssembler::WaitBlock(uint8_t code, std::string payloadBeforeCount, int endLabel) {
    const uint32_t at = Keep(payloadBeforeCount);
    Add(code, Kind::Wait).value = AddPayload({at, static_cast<uint32_t>(payloadBeforeCount.size()), endLabel});
}

// A try needs three labels and a tail written after its sizes, more than a Payload holds. They go
// into m_tries, and the payload's label field carries the index there instead of a label.
void ActionAssembler::TryBlock(uint8_t flags, int catchLabel, int finallyLabel, int endLabel, std::string catchTarget) {
    TryParts parts;
    parts.labels[0] = catchLabel;
    parts.labels[1] = finallyLabel;
    parts.labels[2] = endLabel;
    parts.tailSize = static_cast<uint32_t>(catchTarget.size());
    parts.tailAt = Keep(catchTarget);
    const uint32_t at = Keep(std::string_view(reinterpret_cast<const char*>(&flags), 1));
    Add(op::Try, Kind::Try).value = AddPayload({at, 1, static_cast<int32_t>(m_tries.size())});
    m_tries.push_back(parts);
}

namespace {

// Low byte first, as SWF stores integers: 0x0102 goes out as 02 01.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A string ends at its first zero byte, as the player reads it.
std::string_view AsCString(std::string_view s) { return s.substr(0, s.find('\0')); }

void PutCString(std::vector<uint8_t>& out, std::string_view s) {
    s = AsCString(s);
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// Must agree with PutCString, since record sizes rest on it: an "a", a zero byte and a "b" count
// as 2, the "a" and its terminator.
size_t CStringSize(std::string_view s) { return AsCString(s).size() + 1; }

} // namespace

SourcePos ActionAssembler::PositionOf(size_t instruction) const {
    // Finds the last entry at or before the instruction: with entries at 0 and 5, instruction 3
    // gets the one at 0.
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), instruction,
                               [](size_t k, const Position& entry) { return k < entry.instruction; });
    return it == m_positions.begin() ? SourcePos{} : std::prev(it)->pos;
}

size_t ActionAssembler::ItemSize(const Item& item) const {
    switch (TypeOf(item)) {
    case PushItem::String:
        return 1 + CStringSize(StringAt(item >> 3));
    case PushItem::Double:
        return 9;
    case PushItem::Integer:
        return 5;
    case PushItem::Register:
    case PushItem::Boolean:
        return 2;
    default:
        return 1;
    }
}

// Makes two passes, one that measures and one that writes, and both must agree on the size of each
// record or the label offsets go wrong. On failure it returns false with the reason in error and
// the source position in where, if given. A failure in the second pass comes after bytes were
// appended, so out is usable only after true.
bool ActionAssembler::Assemble(std::vector<uint8_t>& out, bool withEnd, std::string& error, SourcePos* where) const {
    auto fail = [&](size_t instruction, std::string reason) {
        error = std::move(reason);
        if (where)
            *where = PositionOf(instruction);
        return false;
    };
    // The constant pool: pushed strings by use count, the most used first so that they get one-byte
    // indexes (of equal counts, the first used first); as many as the record holds. Strings are numbered
    // in the order of their first use.
    std::vector<int32_t> poolIndex(StringCount(), -1);
    std::vector<uint32_t> poolOrder;
    if (m_version >= 5) {
        std::vector<uint32_t> uses(StringCount(), 0);
        for (const Item& item : m_items)
            if ((item & 7) == PushItem::String)
                ++uses[item >> 3];
        std::vector<uint32_t> sorted(StringCount());
        for (uint32_t k = 0; k < sorted.size(); ++k)
            sorted[k] = k;
        std::stable_sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return uses[a] > uses[b]; });
        // Starts at 2 for the entry count that opens the record. A string that does not fit is
        // passed over while a shorter one further on may still go in; the one passed over is
        // written in full at each push.
        size_t bytes = 2;
        for (uint32_t k : sorted) {
            if (uses[k] == 0)
                continue;
            size_t size = CStringSize(StringAt(k));
            if (bytes + size > 65535 || poolOrder.size() >= 65535)
                continue;
            bytes += size;
            poolIndex[k] = static_cast<int32_t>(poolOrder.size());
            poolOrder.push_back(k);
        }
    }
    auto itemBytes = [&](const Item& item) -> size_t {
        // A pooled string costs its type byte plus the index: entry 255 takes 2 bytes, entry 256
        // takes 3.
        if ((item & 7) == PushItem::String && poolIndex[item >> 3] >= 0)
            return poolIndex[item >> 3] < 256 ? 2 : 3;
        return ItemSize(item);
    };
    // The payload size of an instruction, and the size of its record.
    auto payloadOf = [&](const Instr& i) -> size_t {
        switch (i.kind) {
        case Kind::Plain:
            return i.value == kNoPayload ? 0 : m_payloads[i.value].size;
        case Kind::Push: {
            size_t size = 0;
            for (uint32_t k = i.value; k < i.value + i.count; ++k)
                size += itemBytes(m_items[k]);
            return size;
        }
        case Kind::Branch:
            return 2;
        case Kind::Sized:
            return m_payloads[i.value].size + 2;
        case Kind::Wait:
            return m_payloads[i.value].size + 1;
        case Kind::Try:
            // The flag byte, three two-byte block sizes and the catch target.
            return 1 + 6 + m_tries[static_cast<size_t>(m_payloads[i.value].label)].tailSize;
        }
        return 0;
    };

    // Sizes, then the offset of each label: labels in the order of the instructions they stand before.
    const size_t n = m_instrs.size();
    auto labelIndex = [&](int label) {
        const int at = m_labels[static_cast<size_t>(label)];
        return at < 0 ? n : static_cast<size_t>(at);
    };
    std::vector<uint32_t> byPlace(m_labels.size());
    for (uint32_t k = 0; k < byPlace.size(); ++k)
        byPlace[k] = k;
    std::sort(byPlace.begin(), byPlace.end(), [&](uint32_t a, uint32_t b) {
        return labelIndex(static_cast<int>(a)) < labelIndex(static_cast<int>(b));
    });
    std::vector<size_t> labelOffsets(m_labels.size(), 0);
    size_t total = 0;
    size_t nextLabel = 0;
    // Runs one step past the last instruction so that labels at the very end get the total as
    // their offset.
    for (size_t k = 0; k <= n; ++k) {
        for (; nextLabel < byPlace.size() && labelIndex(static_cast<int>(byPlace[nextLabel])) == k; ++nextLabel)
            labelOffsets[byPlace[nextLabel]] = total;
        if (k == n)
            break;
        const Instr& i = m_instrs[k];
        const size_t payload = payloadOf(i);
        if (payload > 65535)
            return fail(k, i.kind == Kind::Push ? "a value is too large to push (a string of more than 64 KB?)"
                                                : "an action record is too large");
        // A code below 0x80 is a single byte; the others are followed by a two-byte length and the
        // payload.
        total += i.code >= 0x80 ? 3 + payload : 1;
    }
    auto labelOffset = [&](int label) { return labelOffsets[static_cast<size_t>(label)]; };

    // The pool record is left out of the label offsets. Jumps and block sizes are distances, so
    // moving all the actions along by the same amount does not change them.
    if (!poolOrder.empty()) {
        std::vector<uint8_t> table;
        PutU16(table, static_cast<uint32_t>(poolOrder.size()));
        for (uint32_t k : poolOrder)
            PutCString(table, StringAt(k));
        out.reserve(out.size() + 3 + table.size() + total + 1);
        out.push_back(op::ConstantPool);
        PutU16(out, static_cast<uint32_t>(table.size()));
        out.insert(out.end(), table.begin(), table.end());
    } else {
        out.reserve(out.size() + total + 1);
    }

    size_t offset = 0; // of the instruction being written, from the first action
    for (size_t k = 0; k < n; ++k) {
        const Instr& i = m_instrs[k];
        out.push_back(i.code);
        if (i.code < 0x80) {
            ++offset;
            continue;
        }
        const size_t payload = payloadOf(i);
        PutU16(out, static_cast<uint32_t>(payload));
        const size_t after = offset + 3 + payload;
        offset = after;
        auto size = [&](int label, size_t from, uint32_t max, const char* what) -> int64_t {
            // A label that lies before the starting point gives a negative size and fails like an
            // oversized block.
            int64_t v = static_cast<int64_t>(labelOffset(label)) - static_cast<int64_t>(from);
            if (v < 0 || v > max) {
                fail(k, std::string(what) + " is too large");
                return -1;
            }
            return v;
        };
        // For a push or a branch, value is an item or label index and must not be used to look up
        // a payload.
        const Payload* p = i.kind == Kind::Push || i.kind == Kind::Branch || i.value == kNoPayload
                               ? nullptr
                               : &m_payloads[i.value];
        const std::string_view bytes = p ? Bytes(p->at, p->size) : std::string_view();
        switch (i.kind) {
        case Kind::Plain:
            out.insert(out.end(), bytes.begin(), bytes.end());
            break;
        case Kind::Push:
            for (uint32_t k2 = i.value; k2 < i.value + i.count; ++k2) {
                const Item item = m_items[k2];
                const PushItem::Type type = TypeOf(item);
                if (type == PushItem::String) {
                    const int32_t index = poolIndex[item >> 3];
                    if (index >= 0 && index < 256) {
                        // 8 and 9 are the push types for a pool index of one and two bytes; 0 is a
                        // string written in place.
                        out.push_back(8);
                        out.push_back(static_cast<uint8_t>(index));
                    } else if (index >= 0) {
                        out.push_back(9);
                        PutU16(out, static_cast<uint32_t>(index));
                    } else {
                        out.push_back(0);
                        PutCString(out, StringAt(item >> 3));
                    }
                    continue;
                }
                out.push_back(type);
                switch (type) {
                case PushItem::Register:
                case PushItem::Boolean:
                    out.push_back(static_cast<uint8_t>(SmallValue(item)));
                    break;
                case PushItem::Integer: {
                    const uint32_t v = SmallValue(item);
                    for (int b = 0; b < 4; ++b)
                        out.push_back(static_cast<uint8_t>((v >> (8 * b)) & 0xFF));
                    break;
                }
                case PushItem::Double:
                    for (uint32_t word : {Wide(item, true), Wide(item)})
                        for (int b = 0; b < 4; ++b)
                            out.push_back(static_cast<uint8_t>((word >> (8 * b)) & 0xFF));
                    break;
                default:
                    break;
                }
            }
            break;
        case Kind::Branch: {
            // Measured from the end of the jump record: one at offset 10 ends at 15, so a label at
            // 12 gives -3, written as 0xFFFD.
            int64_t d = static_cast<int64_t>(labelOffset(static_cast<int>(i.value))) - static_cast<int64_t>(after);
            if (d < -32768 || d > 32767)
                return fail(k, "a jump is too long: the block it leaves or goes back over is larger than 32 KB");
            PutU16(out, static_cast<uint32_t>(d) & 0xFFFF);
            break;
        }
        case Kind::Sized: {
            out.insert(out.end(), bytes.begin(), bytes.end());
            int64_t s = size(p->label, after, 65535, "a function or with block");
            if (s < 0)
                return false;
            PutU16(out, static_cast<uint32_t>(s));
            break;
        }
        case Kind::Wait: {
            out.insert(out.end(), bytes.begin(), bytes.end());
            // Counts the instructions after this one: with the wait at index 4 and the label
            // before index 7, 7 - 5 = 2. A label at or before the wait wraps to a huge count and
            // fails the test below.
            size_t count = labelIndex(p->label) - (k + 1);
            if (count > 255)
                return fail(k, "the body of ifFrameLoaded is too large");
            out.push_back(static_cast<uint8_t>(count));
            break;
        }
        case Kind::Try: {
            const TryParts& parts = m_tries[static_cast<size_t>(p->label)];
            out.insert(out.end(), bytes.begin(), bytes.end());
            // The three blocks follow one another, so each is measured from the label that ends
            // the one before. A failure is passed on as -1, which keeps the first error text from
            // being overwritten.
            int64_t t = size(parts.labels[0], after, 65535, "a try block");
            int64_t c = t < 0 ? -1 : size(parts.labels[1], labelOffset(parts.labels[0]), 65535, "a catch block");
            int64_t f = c < 0 ? -1 : size(parts.labels[2], labelOffset(parts.labels[1]), 65535, "a finally block");
            if (f < 0)
                return false;
            PutU16(out, static_cast<uint32_t>(t));
            PutU16(out, static_cast<uint32_t>(c));
            PutU16(out, static_cast<uint32_t>(f));
            const std::string_view tail = Bytes(parts.tailAt, parts.tailSize);
            out.insert(out.end(), tail.begin(), tail.end());
            break;
        }
        }
    }
    if (withEnd)
        out.push_back(op::End);
    return true;
}

} // namespace scriptloom
