/*
 * Turns a parsed script into the bytes of its code type. Frame code and class files give one
 * action block, written by one Emitter. Clip and button code gives records: each handler's body is
 * encoded by an Emitter of its own, and the handler's events decide the flags in front and how
 * many copies of the actions are written. FrameScriptWriter drives the same Emitter from outside,
 * a statement at a time, so BeginScript comes first, then the statements, then EndScript and
 * Finish.
 */
#include "compiler/codegen/code_generator.h"

#include "compiler/codegen/emitter.h"
#include "compiler/syntax/messages.h"

#include <algorithm>
#include <cstdint>

namespace scriptloom {

namespace {

// Versions outside 1 to 7 are pulled to the nearer bound, so 0 acts as 1 and 10 as 7.
int EffectiveVersion(int v) { return std::clamp(v, 1, 7); }

// Low byte first, as SWF stores integers: 0x1234 is written as 34 12. Bits above the low 16 are
// dropped, which is why a button record's size is checked before it gets here.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
}

// Clip event flags as the bytes of CLIPEVENTFLAGS, first byte first:
//   byte 0: KeyUp 80, KeyDown 40, MouseUp 20, MouseDown 10, MouseMove 08, Unload 04, EnterFrame 02, Load 01
//   byte 1: DragOver 80, RollOut 40, RollOver 20, ReleaseOutside 10, Release 08, Press 04, Initialize 02,
//           Data 01
//   byte 2 (SWF 6 and later): Construct 04, KeyPress 02, DragOut 01; byte 3 reserved
struct EventBit {
    // Counted in file order, so it indexes the four flag bytes directly.
    int byte;
    uint8_t mask;
    int version; // the first player version that has the event
};

// An event that matches no case gets an empty mask and adds nothing to the flags. KeyPress has a
// row here, but Generate handles keys apart and sets the same bit, byte 2 mask 0x02, on each key's
// record itself.
EventBit ClipEventBit(HandlerEvent e) {
    switch (e) {
    case HandlerEvent::Load: return {0, 0x01, 5};
    case HandlerEvent::EnterFrame: return {0, 0x02, 5};
    case HandlerEvent::Unload: return {0, 0x04, 5};
    case HandlerEvent::MouseMove: return {0, 0x08, 5};
    case HandlerEvent::MouseDown: return {0, 0x10, 5};
    case HandlerEvent::MouseUp: return {0, 0x20, 5};
    case HandlerEvent::KeyDown: return {0, 0x40, 5};
    case HandlerEvent::KeyUp: return {0, 0x80, 5};
    case HandlerEvent::Data: return {1, 0x01, 5};
    case HandlerEvent::Initialize: return {1, 0x02, 6};
    case HandlerEvent::Press: return {1, 0x04, 6};
    case HandlerEvent::Release: return {1, 0x08, 6};
    case HandlerEvent::ReleaseOutside: return {1, 0x10, 6};
    case HandlerEvent::RollOver: return {1, 0x20, 6};
    case HandlerEvent::RollOut: return {1, 0x40, 6};
    case HandlerEvent::DragOver: return {1, 0x80, 6};
    case HandlerEvent::DragOut: return {2, 0x01, 6};
    case HandlerEvent::KeyPress: return {2, 0x02, 6};
    case HandlerEvent::Construct: return {2, 0x04, 7};
    }
    return {0, 0, 5};
}

// Button conditions as the two bytes of a BUTTONCONDACTION, first byte first:
//   byte 0: IdleToOverDown 80, OutDownToIdle 40, OutDownToOverDown 20, OverDownToOutDown 10,
//           OverDownToOverUp 08, OverUpToOverDown 04, OverUpToIdle 02, IdleToOverUp 01
//   byte 1: KeyPress key code in the upper 7 bits, OverDownToIdle 01
void ButtonConditions(HandlerEvent e, uint8_t cond[2]) {
    // Bits are ORed in, so the events of one handler add up: press and release give 0x04 | 0x08 =
    // 0x0C.
    switch (e) {
    case HandlerEvent::Press: cond[0] |= 0x04; break;
    case HandlerEvent::Release: cond[0] |= 0x08; break;
    case HandlerEvent::ReleaseOutside: cond[0] |= 0x40; break;
    case HandlerEvent::RollOver: cond[0] |= 0x01; break;
    case HandlerEvent::RollOut: cond[0] |= 0x02; break;
    case HandlerEvent::DragOver: cond[0] |= 0x20 | 0x80; break;
    case HandlerEvent::DragOut:
        cond[0] |= 0x10;
        cond[1] |= 0x01;
        break;
    default: break;
    }
}

// One record's events: the flags of every event but the keys, and the keys (one record each).
struct HandlerPlan {
    // Key codes in source order, repeats kept. A record has room for one key, so each entry needs
    // its own.
    std::vector<int> keys;
    // Set by any event that is not a key press, so that a handler without keys still gets one
    // record.
    bool hasOther = false;
};

} // namespace

CodeGenerator::CodeGenerator(const CodegenOptions& options, Diagnostics& diagnostics)
    : m_options(options), m_diagnostics(diagnostics) {}

CodeGenerator::~CodeGenerator() = default;

bool CodeGenerator::GenerateClass(const ClassDecl& decl, std::vector<uint8_t>& out) {
    Emitter e(m_options, m_diagnostics, EffectiveVersion(m_options.swfVersion));
    e.Class(decl);
    return e.Finish(out);
}

bool CodeGenerator::Generate(const Script& script, std::vector<uint8_t>& out) {
    out.clear();
    const int version = EffectiveVersion(m_options.swfVersion);
    // The first class statement found is the one compiled. A class file without one succeeds and
    // leaves out empty.
    if (script.isClassFile) {
        for (const auto& s : script.statements)
            if (s->kind == StmtKind::Class)
                return GenerateClass(*s->as<ClassStmt>().decl, out);
        return true;
    }
    if (m_options.codeType != CODE_CLIP_ACTIONS && m_options.codeType != CODE_BUTTON_ACTIONS) {
        Emitter e(m_options, m_diagnostics, version);
        e.Script(script.statements);
        return e.Finish(out);
    }

    const bool clip = m_options.codeType == CODE_CLIP_ACTIONS;
    const bool wide = version >= 6; // 32-bit clip event flags
    bool ok = true;
    std::vector<uint8_t> records;
    uint8_t all[4] = {0, 0, 0, 0};
    // Start of the newest button record in records. SIZE_MAX means none was written, so there is
    // nothing to patch at the end.
    size_t lastButtonRecord = SIZE_MAX;
    for (const auto& s : script.statements) {
        if (s->kind != StmtKind::Handler)
            continue; // the parser lets only handlers, imports and includes stand here
        const auto& h = s->as<HandlerStmt>();
        std::vector<uint8_t> actions;
        // A fresh Emitter gives each handler its own constant pool and end flag, as its actions
        // stand alone in a record. A handler that fails does not stop the loop, so errors in later
        // handlers are reported in the same run.
        Emitter e(m_options, m_diagnostics, version);
        e.Script(h.body);
        if (!e.Finish(actions)) {
            ok = false;
            continue;
        }
        HandlerPlan plan;
        uint8_t flags[4] = {0, 0, 0, 0};
        uint8_t cond[2] = {0, 0};
        for (const auto& ev : h.events) {
            if (ev.event == HandlerEvent::KeyPress) {
                plan.keys.push_back(ev.keyCode);
                continue;
            }
            plan.hasOther = true;
            if (clip) {
                EventBit bit = ClipEventBit(ev.event);
                if (bit.version > version) {
                    AddDiagnostic(m_diagnostics, ev.pos,
                                  msg::Format(msg::kNeedsVersion, std::to_string(bit.version), std::to_string(version)));
                    ok = false;
                }
                flags[bit.byte] |= bit.mask;
            } else {
                ButtonConditions(ev.event, cond);
            }
        }
        if (clip && !plan.keys.empty() && version < 6) {
            AddDiagnostic(m_diagnostics, h.pos, msg::Format(msg::kNeedsVersion, "6", std::to_string(version)));
            ok = false;
        }
        // One record for the other events with the first key, one more for each further key.
        size_t count = std::max<size_t>(plan.keys.size(), plan.hasOther ? 1 : 0);
        // With release, key 13 and key 32 the count is max(2, 1) = 2: record 0 carries the release
        // flag and key 13, record 1 key 32 alone, both with the same actions.
        for (size_t r = 0; r < count; ++r) {
            const int key = r < plan.keys.size() ? plan.keys[r] : -1;
            if (clip) {
                uint8_t f[4] = {0, 0, 0, 0};
                if (r == 0)
                    std::copy(flags, flags + 4, f);
                if (key >= 0)
                    f[2] |= 0x02;
                // The header in front of the records names the events of all of them, so the flags
                // are gathered while the records are written.
                for (int k = 0; k < 4; ++k)
                    all[k] |= f[k];
                records.insert(records.end(), f, f + (wide ? 4 : 2));
                // The size counts the key code byte along with the actions: 20 bytes of actions
                // give 21 with a key. A reader uses it to step to the next record, so the + 1 and
                // the byte pushed below go together.
                PutU32(records, static_cast<uint32_t>(actions.size() + (key >= 0 ? 1 : 0)));
                if (key >= 0)
                    records.push_back(static_cast<uint8_t>(key));
                records.insert(records.end(), actions.begin(), actions.end());
            } else {
                uint8_t c[2] = {0, 0};
                if (r == 0)
                    std::copy(cond, cond + 2, c);
                // The key code shares its byte with OverDownToIdle in bit 0: key 13 gives 13 << 1
                // = 0x1A, and 0x1B when the same record also has dragOut.
                if (key >= 0)
                    c[1] = static_cast<uint8_t>(c[1] | ((key & 0x7F) << 1));
                // Two bytes for the size field and two for the conditions, so the actions may take
                // up to 65531 bytes before the UI16 is exceeded.
                size_t size = 4 + actions.size();
                if (size > 65535) {
                    AddDiagnostic(m_diagnostics, h.pos, msg::Format(msg::kScriptTooLarge, "a button handler is too large"));
                    ok = false;
                    break;
                }
                // CondActionSize: this record's size; the last record's is set to 0 below.
                lastButtonRecord = records.size();
                PutU16(records, static_cast<uint32_t>(size));
                records.push_back(c[0]);
                records.push_back(c[1]);
                records.insert(records.end(), actions.begin(), actions.end());
            }
        }
    }
    // Checked before anything is written to out, which was cleared at the start and so stays empty
    // on failure.
    if (!ok)
        return false;

    if (!clip) {
        if (lastButtonRecord != SIZE_MAX) {
            records[lastButtonRecord] = 0;
            records[lastButtonRecord + 1] = 0;
        }
        out = std::move(records);
        return true;
    }
    // CLIPACTIONS: Reserved UI16, AllEventFlags, the records, then a zero end flag of the flags' width.
    PutU16(out, 0);
    out.insert(out.end(), all, all + (wide ? 4 : 2));
    out.insert(out.end(), records.begin(), records.end());
    if (wide)
        PutU32(out, 0);
    else
        PutU16(out, 0);
    return true;
}

FrameScriptWriter::FrameScriptWriter(const CodegenOptions& options, Diagnostics& diagnostics,
                                     std::unordered_set<std::string> functionNames,
                                     std::unordered_set<std::string>* aliasMisses)
    : m_emitter(std::make_unique<Emitter>(options, diagnostics, EffectiveVersion(options.swfVersion))) {
    // BeginScript opens the function context that statements are compiled in, so it has to run
    // before the first Add. aliasMisses is kept as a pointer, so the set has to live as long as
    // the writer uses it.
    m_emitter->BeginScript(std::move(functionNames), aliasMisses);
}

FrameScriptWriter::~FrameScriptWriter() = default;

void FrameScriptWriter::Add(const Stmt& s) {
    m_emitter->TopLevel(s);
}

bool FrameScriptWriter::Finish(std::vector<uint8_t>& out) {
    out.clear();
    // Places the label that top-level returns jump to and closes the context, so it comes after
    // the last Add and runs once.
    m_emitter->EndScript();
    return m_emitter->Finish(out);
}

} // namespace scriptloom
