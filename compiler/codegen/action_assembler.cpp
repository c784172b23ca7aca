#include "compiler/codegen/action_assembler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace scriptloom {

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
    if (v == 0)
        return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

ActionAssembler::ActionAssembler(int swfVersion) : m_version(swfVersion) {}

void ActionAssembler::Check(uint8_t code) {
    if (ActionVersion(code) <= m_version)
        return;
    for (const auto& m : m_missing)
        if (m.code == code)
            return;
    m_missing.push_back({code, m_pos});
}

ActionAssembler::Instr& ActionAssembler::Add(uint8_t code, Kind kind) {
    Check(code);
    if (m_positions.empty() || m_positions.back().second.line != m_pos.line ||
        m_positions.back().second.column != m_pos.column || m_positions.back().second.file != m_pos.file)
        m_positions.emplace_back(m_instrs.size(), m_pos);
    m_instrs.emplace_back();
    Instr& i = m_instrs.back();
    i.code = code;
    i.kind = kind;
    return i;
}

int ActionAssembler::NewLabel() {
    m_labels.push_back(-1);
    return static_cast<int>(m_labels.size() - 1);
}

void ActionAssembler::Place(int label) {
    m_labels[label] = static_cast<int>(m_instrs.size());
    m_barrier = m_instrs.size();
}

void ActionAssembler::Op(uint8_t code) { Add(code, Kind::Plain); }

void ActionAssembler::OpWithPayload(uint8_t code, std::string payload) { Add(code, Kind::Plain).payload = std::move(payload); }

void ActionAssembler::AddItem(PushItem item) {
    if (m_version < 5 && item.type != PushItem::String) {
        // Flash 4 pushes only strings (and floats); numbers travel as their text.
        if (item.type == PushItem::Register) {
            Check(op::StoreRegister);
        } else {
            std::string text;
            if (item.type == PushItem::Double)
                text = NumberText(item.number);
            else if (item.type == PushItem::Integer || item.type == PushItem::Boolean)
                text = std::to_string(item.integer);
            item.type = PushItem::String;
            item.text = std::move(text);
        }
    }
    size_t size = 1 + (item.type == PushItem::String    ? item.text.size() + 1
                       : item.type == PushItem::Double  ? 8
                       : item.type == PushItem::Integer ? 4
                       : item.type == PushItem::Register || item.type == PushItem::Boolean ? 1
                                                                                            : 0);
    // Merge into the previous push when nothing can jump between them and the record stays small.
    if (!m_instrs.empty() && m_barrier < m_instrs.size() && m_instrs.back().kind == Kind::Push &&
        m_pushBytes + size < 16000) {
        m_instrs.back().items.push_back(std::move(item));
        m_pushBytes += size;
        return;
    }
    auto& items = Add(op::Push, Kind::Push).items;
    items.reserve(4); // pushes mostly gather a few values
    items.push_back(std::move(item));
    m_pushBytes = size;
}

void ActionAssembler::PushString(std::string_view s) {
    PushItem i;
    i.type = PushItem::String;
    i.text = std::string(s);
    AddItem(std::move(i));
}

void ActionAssembler::PushNumber(double v) {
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

void ActionAssembler::Jump(int label) { Add(op::Jump, Kind::Branch).labels[0] = label; }

void ActionAssembler::If(int label) { Add(op::If, Kind::Branch).labels[0] = label; }

int ActionAssembler::SizedBlock(uint8_t code, std::string payloadBeforeSize, int endLabel) {
    Instr& i = Add(code, Kind::Sized);
    i.payload = std::move(payloadBeforeSize);
    i.labels[0] = endLabel;
    return static_cast<int>(m_instrs.size() - 1);
}

void ActionAssembler::WaitBlock(uint8_t code, std::string payloadBeforeCount, int endLabel) {
    Instr& i = Add(code, Kind::Wait);
    i.payload = std::move(payloadBeforeCount);
    i.labels[0] = endLabel;
}

void ActionAssembler::TryBlock(uint8_t flags, int catchLabel, int finallyLabel, int endLabel, std::string catchTarget) {
    Instr& i = Add(op::Try, Kind::Try);
    i.payload = std::string(1, static_cast<char>(flags));
    i.labels[0] = catchLabel;
    i.labels[1] = finallyLabel;
    i.labels[2] = endLabel;
    i.tail = std::move(catchTarget);
}

namespace {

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

size_t CStringSize(std::string_view s) { return AsCString(s).size() + 1; }

} // namespace

SourcePos ActionAssembler::PositionOf(size_t instruction) const {
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), instruction,
                               [](size_t k, const auto& entry) { return k < entry.first; });
    return it == m_positions.begin() ? SourcePos{} : std::prev(it)->second;
}

bool ActionAssembler::Assemble(std::vector<uint8_t>& out, bool withEnd, std::string& error, SourcePos* where) const {
    auto fail = [&](size_t instruction, std::string reason) {
        error = std::move(reason);
        if (where)
            *where = PositionOf(instruction);
        return false;
    };
    // The constant pool: pushed strings by use count, the most used first so that they get one-byte
    // indexes; as many as the record holds.
    // Views of the instructions' strings, which outlive the call.
    std::unordered_map<std::string_view, int> pool;
    std::vector<std::string_view> poolOrder;
    if (m_version >= 5) {
        std::unordered_map<std::string_view, std::pair<int, int>> uses; // count, first use
        int order = 0;
        for (const auto& i : m_instrs)
            for (const auto& item : i.items)
                if (item.type == PushItem::String) {
                    auto [it, added] = uses.try_emplace(item.text, 0, order);
                    if (added)
                        ++order;
                    ++it->second.first;
                }
        std::vector<std::pair<std::string_view, std::pair<int, int>>> sorted(uses.begin(), uses.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.first != b.second.first ? a.second.first > b.second.first
                                                    : a.second.second < b.second.second;
        });
        size_t bytes = 2;
        pool.reserve(sorted.size());
        for (const auto& [text, use] : sorted) {
            size_t size = CStringSize(text);
            if (bytes + size > 65535 || poolOrder.size() >= 65535)
                continue;
            bytes += size;
            pool.emplace(text, static_cast<int>(poolOrder.size()));
            poolOrder.push_back(text);
        }
    }

    // Every push's payload goes into one buffer: pushFrom[k] is where instruction k's begins.
    std::vector<uint8_t> p;
    auto pushPayload = [&](const Instr& i) {
        for (const auto& item : i.items) {
            if (item.type == PushItem::String) {
                auto it = pool.find(item.text);
                if (it != pool.end()) {
                    if (it->second < 256) {
                        p.push_back(8);
                        p.push_back(static_cast<uint8_t>(it->second));
                    } else {
                        p.push_back(9);
                        PutU16(p, static_cast<uint32_t>(it->second));
                    }
                } else {
                    p.push_back(0);
                    PutCString(p, item.text);
                }
                continue;
            }
            p.push_back(item.type);
            switch (item.type) {
            case PushItem::Register:
            case PushItem::Boolean:
                p.push_back(static_cast<uint8_t>(item.integer));
                break;
            case PushItem::Integer:
                for (int k = 0; k < 4; ++k)
                    p.push_back(static_cast<uint8_t>((static_cast<uint32_t>(item.integer) >> (8 * k)) & 0xFF));
                break;
            case PushItem::Double: {
                uint64_t bits;
                std::memcpy(&bits, &item.number, 8);
                uint32_t hi = static_cast<uint32_t>(bits >> 32), lo = static_cast<uint32_t>(bits);
                for (uint32_t word : {hi, lo})
                    for (int k = 0; k < 4; ++k)
                        p.push_back(static_cast<uint8_t>((word >> (8 * k)) & 0xFF));
                break;
            }
            default:
                break;
            }
        }
    };

    // Sizes, then offsets.
    const size_t n = m_instrs.size();
    std::vector<size_t> pushFrom(n + 1, 0);
    std::vector<size_t> offset(n + 1, 0);
    for (size_t k = 0; k < n; ++k) {
        const Instr& i = m_instrs[k];
        size_t payload = 0;
        switch (i.kind) {
        case Kind::Plain:
            payload = i.payload.size();
            break;
        case Kind::Push:
            pushFrom[k] = p.size();
            pushPayload(i);
            payload = p.size() - pushFrom[k];
            break;
        case Kind::Branch:
            payload = 2;
            break;
        case Kind::Sized:
            payload = i.payload.size() + 2;
            break;
        case Kind::Wait:
            payload = i.payload.size() + 1;
            break;
        case Kind::Try:
            payload = 1 + 6 + i.tail.size();
            break;
        }
        if (payload > 65535)
            return fail(k, i.kind == Kind::Push ? "a value is too large to push (a string of more than 64 KB?)"
                                                : "an action record is too large");
        offset[k + 1] = offset[k] + (i.code >= 0x80 ? 3 + payload : 1);
    }
    auto labelIndex = [&](int label) { return static_cast<size_t>(m_labels[label]); };
    auto labelOffset = [&](int label) { return offset[labelIndex(label)]; };

    if (!poolOrder.empty()) {
        std::vector<uint8_t> table;
        PutU16(table, static_cast<uint32_t>(poolOrder.size()));
        for (const auto& s : poolOrder)
            PutCString(table, s);
        out.reserve(out.size() + 3 + table.size() + offset[n] + 1);
        out.push_back(op::ConstantPool);
        PutU16(out, static_cast<uint32_t>(table.size()));
        out.insert(out.end(), table.begin(), table.end());
    }

    for (size_t k = 0; k < n; ++k) {
        const Instr& i = m_instrs[k];
        out.push_back(i.code);
        if (i.code < 0x80)
            continue;
        PutU16(out, static_cast<uint32_t>(offset[k + 1] - offset[k] - 3));
        const size_t after = offset[k + 1];
        auto size = [&](int label, size_t from, uint32_t max, const char* what) -> int64_t {
            int64_t v = static_cast<int64_t>(labelOffset(label)) - static_cast<int64_t>(from);
            if (v < 0 || v > max) {
                fail(k, std::string(what) + " is too large");
                return -1;
            }
            return v;
        };
        switch (i.kind) {
        case Kind::Plain:
            out.insert(out.end(), i.payload.begin(), i.payload.end());
            break;
        case Kind::Push:
            out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(pushFrom[k]),
                       p.begin() + static_cast<std::ptrdiff_t>(pushFrom[k] + offset[k + 1] - offset[k] - 3));
            break;
        case Kind::Branch: {
            int64_t d = static_cast<int64_t>(labelOffset(i.labels[0])) - static_cast<int64_t>(after);
            if (d < -32768 || d > 32767)
                return fail(k, "a jump is too long: the block it leaves or goes back over is larger than 32 KB");
            PutU16(out, static_cast<uint32_t>(d) & 0xFFFF);
            break;
        }
        case Kind::Sized: {
            out.insert(out.end(), i.payload.begin(), i.payload.end());
            int64_t s = size(i.labels[0], after, 65535, "a function or with block");
            if (s < 0)
                return false;
            PutU16(out, static_cast<uint32_t>(s));
            break;
        }
        case Kind::Wait: {
            out.insert(out.end(), i.payload.begin(), i.payload.end());
            size_t count = labelIndex(i.labels[0]) - (k + 1);
            if (count > 255)
                return fail(k, "the body of ifFrameLoaded is too large");
            out.push_back(static_cast<uint8_t>(count));
            break;
        }
        case Kind::Try: {
            out.insert(out.end(), i.payload.begin(), i.payload.end());
            int64_t t = size(i.labels[0], after, 65535, "a try block");
            int64_t c = t < 0 ? -1 : size(i.labels[1], labelOffset(i.labels[0]), 65535, "a catch block");
            int64_t f = c < 0 ? -1 : size(i.labels[2], labelOffset(i.labels[1]), 65535, "a finally block");
            if (f < 0)
                return false;
            PutU16(out, static_cast<uint32_t>(t));
            PutU16(out, static_cast<uint32_t>(c));
            PutU16(out, static_cast<uint32_t>(f));
            out.insert(out.end(), i.tail.begin(), i.tail.end());
            break;
        }
        }
    }
    if (withEnd)
        out.push_back(op::End);
    return true;
}

} // namespace scriptloom
