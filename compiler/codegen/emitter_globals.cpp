// The global functions that compile to actions of their own rather than to a function call.
#include "compiler/codegen/emitter.h"

#include "compiler/semantics/type_checker.h"
#include "compiler/syntax/messages.h"

#include <cctype>
#include <cmath>

namespace scriptloom {

// The property numbers of GetProperty and SetProperty.
int PropertyIndex(std::string_view name) {
    // The order is part of the output, since a name's position is the number written into the
    // code: "_x" is 0 and "_alpha" is 6. Inserting a name anywhere but at the end would renumber
    // those after it.
    static const char* const kNames[] = {"_x",         "_y",           "_xscale",      "_yscale",   "_currentframe",
                                         "_totalframes", "_alpha",     "_visible",     "_width",    "_height",
                                         "_rotation",  "_target",      "_framesloaded", "_name",    "_droptarget",
                                         "_url",       "_highquality", "_focusrect",   "_soundbuftime", "_quality",
                                         "_xmouse",    "_ymouse"};
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        std::string_view n = kNames[i];
        // The lengths must match before the comparison, because std::equal takes its length from n
        // alone and would read past the end of a shorter name.
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                // The casts matter: std::tolower is undefined for negative values other than EOF,
                // and a plain char may be negative.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

namespace {

// Points into the syntax tree, so the result is good only while the expression lives. Null means
// the argument is not a string constant, which callers use to choose between an action with its
// strings built in and one that takes values from the stack.
const std::string* StringLiteral(const Expr& e) {
    return e.kind == ExprKind::String ? &e.as<StringExpr>().value : nullptr;
}

// Low byte first: 300 (0x012C) becomes the bytes 2C 01. Bits above the sixteenth are dropped, so
// callers check or clamp the range beforehand.
std::string U16(uint32_t v) {
    std::string s;
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// How many arguments a global function takes, and what it leaves on the stack.
struct GlobalInfo {
    const char* name;
    int minArgs;
    // A range cannot express a gap, so GlobalCall refuses 3 to 5 arguments to startDrag with a
    // test of its own.
    int maxArgs;
    bool value; // pushes a result
    const char* counted; // for the message: "1 argument", "2 or 3 arguments"
};

// Names match exactly, case included. GlobalCall finds the entry here and then picks the code by
// comparing the name again, so a new entry also needs a branch there; without one the call would
// be accepted but its action not written. The value flag must agree with what the branch leaves on
// the stack, because the end of GlobalCall pops or pushes according to it.
const GlobalInfo kGlobals[] = {
    {"play", 0, 0, false, "no arguments"},
    {"stop", 0, 0, false, "no arguments"},
    {"nextFrame", 0, 0, false, "no arguments"},
    {"prevFrame", 0, 0, false, "no arguments"},
    {"nextScene", 0, 0, false, "no arguments"},
    {"prevScene", 0, 0, false, "no arguments"},
    {"stopAllSounds", 0, 0, false, "no arguments"},
    {"toggleHighQuality", 0, 0, false, "no arguments"},
    {"stopDrag", 0, 0, false, "no arguments"},
    {"gotoAndPlay", 1, 2, false, "1 or 2 arguments"},
    {"gotoAndStop", 1, 2, false, "1 or 2 arguments"},
    {"trace", 0, 1, false, "1 argument"},
    {"getURL", 1, 3, false, "1 to 3 arguments"},
    {"loadMovie", 2, 3, false, "2 or 3 arguments"},
    {"loadMovieNum", 2, 3, false, "2 or 3 arguments"},
    {"unloadMovie", 1, 1, false, "1 argument"},
    {"unloadMovieNum", 1, 1, false, "1 argument"},
    {"loadVariables", 2, 3, false, "2 or 3 arguments"},
    {"loadVariablesNum", 2, 3, false, "2 or 3 arguments"},
    {"fscommand", 1, 2, false, "1 or 2 arguments"},
    {"print", 2, 2, false, "2 arguments"},
    {"printNum", 2, 2, false, "2 arguments"},
    {"printAsBitmap", 2, 2, false, "2 arguments"},
    {"printAsBitmapNum", 2, 2, false, "2 arguments"},
    {"duplicateMovieClip", 3, 3, false, "3 arguments"},
    {"removeMovieClip", 1, 1, false, "1 argument"},
    {"startDrag", 1, 6, false, "1, 2 or 6 arguments"},
    {"setProperty", 3, 3, false, "3 arguments"},
    {"call", 1, 1, false, "1 argument"},
    {"set", 2, 2, true, "2 arguments"},
    {"getTimer", 0, 0, true, "no arguments"},
    {"random", 1, 1, true, "1 argument"},
    {"int", 1, 1, true, "1 argument"},
    {"length", 1, 1, true, "1 argument"},
    {"substring", 3, 3, true, "3 arguments"},
    {"mbsubstring", 3, 3, true, "3 arguments"},
    {"mblength", 1, 1, true, "1 argument"},
    {"ord", 1, 1, true, "1 argument"},
    {"chr", 1, 1, true, "1 argument"},
    {"mbord", 1, 1, true, "1 argument"},
    {"mbchr", 1, 1, true, "1 argument"},
    {"eval", 1, 1, true, "1 argument"},
    {"getProperty", 2, 2, true, "2 arguments"},
    {"targetPath", 1, 1, true, "1 argument"},
    {"getVersion", 0, 0, true, "no arguments"},
};

} // namespace

// Declared with the type checker, which leaves these calls to the generator.
bool IsActionFunction(const std::string& name) {
    // Searches the table GlobalCall uses, so both agree on which names are compiled as actions.
    for (const auto& g : kGlobals)
        if (name == g.name)
            return true;
    return false;
}

// Gives the property number if a bare name can be compiled as a built-in property, or -1 if it has
// to be treated as another kind of name. Each spelling in the property table begins with an
// underscore, so the first test spares other names the search.
int Emitter::BareProperty(const std::string& name) const {
    if (name.empty() || name[0] != '_')
        return -1;
    int index = PropertyIndex(name);
    if (index < 0)
        return -1;
    // Names are case-sensitive from SWF 7; the table's spellings are all lower case.
    if (V(7))
        for (char c : name)
            if (std::isupper(static_cast<unsigned char>(c)))
                return -1;
    bool isStatic = false;
    // A register, a declared local or a class member of the same name hides the property.
    // MemberClass fills isStatic, but the answer here does not depend on it.
    if (LocalRegister(name) || IsDeclaredLocal(name) || MemberClass(name, isStatic))
        return -1;
    // Inside with the name is looked up through the with object first, as a variable is.
    for (const auto& c : m_controls)
        if (c.kind == ControlKind::With)
            return -1;
    return index;
}

// The number of main-timeline frames before the current scene, which is added to frame numbers
// written relative to it. A scene that starts at frame 21 gives 20. Clip actions, code outside a
// scene and a missing lookup all give 0, so their numbers are taken as they stand.
int Emitter::SceneOffset() const {
    if (m_options.sceneNumber < 1 || m_options.codeType == CODE_CLIP_ACTIONS || !m_options.sceneByIndex)
        return 0;
    // Scene numbers count from 1, the lookup's index from 0.
    int start = m_options.sceneByIndex(m_options.sceneNumber - 1);
    return start > 0 ? start - 1 : 0;
}

// Finds a scene's 0-based index from its first frame, since the lookup by name yields only that
// frame. A negative start ends the search with -1.
int Emitter::SceneIndexOfStart(int start) const {
    if (!m_options.sceneByIndex)
        return -1;
    // The bound ends the loop even if the lookup goes on returning starts that do not match.
    for (int i = 0; i < 100000; ++i) {
        int s = m_options.sceneByIndex(i);
        if (s < 0)
            return -1;
        if (s == start)
            return i;
    }
    return -1;
}

// Takes a 1-based frame and the number of frames before it, and writes the jump only if the sum is
// a valid frame; otherwise it reports the number as the script gave it and emits nothing.
void Emitter::GotoFrameNumber(double frame, int base, bool play, SourcePos pos) {
    double absolute = frame + base;
    // The range test is negated so that NaN fails it too. The limit is 65536 rather than 65535
    // because the frame is stored less one, in 16 bits.
    if (!(absolute >= 1 && absolute <= 65536) || frame != std::floor(frame)) {
        Error(pos, msg::Format(msg::kFrameRange, NumberText(frame)));
        return;
    }
    // Stored frames count from 0: frame 5 with base 20 is absolute frame 25, written as 24.
    // GotoFrame has no play flag, so playing takes a second action.
    m_asm.OpWithPayload(op::GotoFrame, U16(static_cast<uint32_t>(absolute - 1)));
    if (play)
        m_asm.Op(op::Play);
}

// Settles as much as it can at compile time. A known frame number becomes GotoFrame, a name that
// resolves to no frame becomes GoToLabel, and a computed frame goes through GotoFrame2 with the
// scene's offset. It reads the last argument unconditionally, so it relies on GlobalCall having
// checked that there is one.
void Emitter::Goto(const CallExpr& c, bool play) {
    const Expr* scene = c.args.size() == 2 ? c.args[0].get() : nullptr;
    const Expr& frame = *c.args.back();
    int base = SceneOffset();
    int sceneNumber = -1; // 1-based, of a named scene
    if (scene && scene->kind == ExprKind::Number) {
        // A scene given by the main-timeline frame it begins at, as decompiled text gives a scene bias
        // whose scene has no name there: the frame, whatever it is, counts from it.
        const double start = scene->as<NumberExpr>().value;
        if (!(start >= 1 && start <= 65536) || start != std::floor(start)) {
            Error(scene->pos, msg::Format(msg::kFrameRange, NumberText(start)));
            return;
        }
        // A scene beginning at frame 11 gives base 10, so its frame 3 is absolute frame 13.
        base = static_cast<int>(start) - 1;
        if (frame.kind == ExprKind::Number) {
            // A frame that is none (a fraction, one beyond the last) goes to the player as it is.
            const double f = frame.as<NumberExpr>().value;
            // This repeats the test of GotoFrameNumber so that a number failing it, such as 2.5,
            // is pushed for GotoFrame2 below instead of being reported as an error.
            if (f == std::floor(f) && f + base >= 1 && f + base <= 65536) {
                GotoFrameNumber(f, base, play, frame.pos);
                return;
            }
        }
        Value(frame);
        GotoFrame2(play, base);
        return;
    }
    if (scene) {
        const std::string* name = StringLiteral(*scene);
        if (!name) {
            Error(scene->pos, msg::kSceneName);
            return;
        }
        // If the scene is not found, base keeps the current scene's offset and sceneNumber stays
        // -1: a frame number then counts from the current scene, and a label is left for the
        // player to find.
        int start = m_options.sceneByName ? m_options.sceneByName(*name) : -1;
        if (start > 0) {
            base = start - 1;
            int index = SceneIndexOfStart(start);
            sceneNumber = index >= 0 ? index + 1 : -1;
        } else if (!m_options.checkOnly) {
            Warning(scene->pos, msg::Format(msg::kUnknownScene, *name));
        }
    }
    if (frame.kind == ExprKind::Number) {
        GotoFrameNumber(frame.as<NumberExpr>().value, base, play, frame.pos);
        return;
    }
    if (const std::string* label = StringLiteral(frame)) {
        if (!scene) {
            // A lone name is a scene when the movie has one of that name, else a label.
            int start = m_options.sceneByName ? m_options.sceneByName(*label) : -1;
            // The scene's start is its own frame 1: start 21 gives base 20 and absolute frame 21
            // again.
            if (start > 0) {
                GotoFrameNumber(1, start - 1, play, frame.pos);
                return;
            }
        } else if (sceneNumber > 0 && m_options.labelInScene) {
            // The frame found counts from the start of the scene, hence the base: a label on frame
            // 4 of a scene starting at 21 leads to frame 24.
            int f = m_options.labelInScene(sceneNumber, *label);
            if (f > 0) {
                GotoFrameNumber(f, base, play, frame.pos);
                return;
            }
        }
        m_asm.OpWithPayload(op::GoToLabel, CString(PlayerText(*label, m_asm.Version())));
        if (play)
            m_asm.Op(op::Play);
        return;
    }
    // A computed frame: numbers count from the scene's start, strings are labels.
    Value(frame);
    GotoFrame2(play, base);
}

// Expects the frame value on the stack already. The payload is a flag byte, 0x01 to play and 0x02
// when a 16-bit offset follows; playing with base 20 gives 03 14 00, while base 0 leaves the flag
// byte alone.
void Emitter::GotoFrame2(bool play, int base) {
    std::string payload(1, static_cast<char>(play ? 0x01 : 0x00));
    if (base > 0) {
        payload[0] = static_cast<char>(payload[0] | 0x02);
        payload += U16(static_cast<uint32_t>(std::min(base, 65535)));
    }
    m_asm.OpWithPayload(op::GotoFrame2, std::move(payload));
}

void Emitter::Scene(bool next, SourcePos pos) {
    // Only a scene's main timeline has scenes; elsewhere the call does nothing.
    if (m_options.sceneNumber < 1 || !m_options.sceneByIndex)
        return;
    // sceneNumber counts from 1 and the index from 0, so from scene 2 the next scene is index 2
    // and the previous one index 0. From scene 1 the previous index is -1, which is kept away from
    // the lookup.
    int index = m_options.sceneNumber - 1 + (next ? 1 : -1);
    int start = index >= 0 ? m_options.sceneByIndex(index) : -1;
    if (start <= 0) // no scene beyond: frame 1 of the current one
        start = m_options.sceneByIndex(m_options.sceneNumber - 1);
    if (start > 0)
        GotoFrameNumber(1, start - 1, false, pos);
}

void Emitter::Trace(const CallExpr& c) {
    // Tested before omitTrace, so a test build keeps its trace output even when both options are
    // set.
    if (m_options.testBuild) {
        // The preview shows trace output through the FSCommand "trace".
        PushText("FSCommand:trace");
        if (c.args.empty())
            m_asm.PushUndefined();
        else
            Value(*c.args[0]);
        m_asm.OpWithPayload(op::GetURL2, std::string(1, '\0'));
        return;
    }
    // The argument is dropped with the action, so any side effect it has does not happen either.
    // If the result is wanted, GlobalCall still pushes undefined for it.
    if (m_options.omitTrace)
        return;
    if (c.args.empty())
        m_asm.PushUndefined();
    else
        Value(*c.args[0]);
    m_asm.Op(op::Trace);
}

// Leaves the level's clip name on the stack. A whole literal number is folded into one constant, 3
// giving "_level3"; any other expression is joined to the prefix at run time.
void Emitter::LevelValue(const Expr& level) {
    if (level.kind == ExprKind::Number && level.as<NumberExpr>().value == std::floor(level.as<NumberExpr>().value) &&
        std::fabs(level.as<NumberExpr>().value) < 1e9) {
        PushText("_level" + NumberText(level.as<NumberExpr>().value));
        return;
    }
    // The prefix has to be pushed before the number, because StringAdd joins its operands in the
    // order they were pushed.
    PushText("_level");
    Value(level);
    m_asm.Op(op::StringAdd);
}

// Returns the bits that go into the GetURL2 flags: 0 for no method, 1 for GET, 2 for POST. Leaving
// the argument out is allowed. One that is not a literal GET or POST is an error, since the bits
// are fixed at compile time; the 0 returned then lets the caller carry on.
int Emitter::SendMethod(const CallExpr& c, size_t index) {
    if (c.args.size() <= index)
        return 0;
    const std::string* m = StringLiteral(*c.args[index]);
    if (m && EqualsNoCase(*m, "GET"))
        return 1;
    if (m && EqualsNoCase(*m, "POST"))
        return 2;
    Error(c.args[index]->pos, msg::kSendMethod);
    return 0;
}

// getURL and its relatives: url, then the target (window, clip or level), then GetURL2 with the flags
// 0x80 load variables, 0x40 the target is a clip, and the send method in the low two bits.
void Emitter::GetUrlCall(const CallExpr& c, uint8_t flags, bool level) {
    Value(*c.args[0]);
    if (level)
        LevelValue(*c.args[1]);
    else
        Value(*c.args[1]);
    // With loadVariables and "POST" this is 0xC0 | 2 = 0xC2.
    flags = static_cast<uint8_t>(flags | SendMethod(c, 2));
    m_asm.OpWithPayload(op::GetURL2, std::string(1, static_cast<char>(flags)));
}

// Returns false, with nothing emitted, only when the name is not in the table. A call with a wrong
// argument still returns true, because it has been dealt with by reporting the error. want says
// whether the surrounding code uses the result; the stack is evened out at the end to suit.
bool Emitter::GlobalCall(const std::string& name, const CallExpr& c, bool want) {
    const GlobalInfo* info = nullptr;
    for (const auto& g : kGlobals)
        if (name == g.name) {
            info = &g;
            break;
        }
    if (!info)
        return false;
    const int n = static_cast<int>(c.args.size());
    // This check is what allows the branches below to index the arguments without testing again.
    if (n < info->minArgs || n > info->maxArgs || (name == "startDrag" && n > 2 && n != 6)) {
        Error(c.pos, msg::Format(msg::kArgumentCount, name, info->counted));
        return true;
    }
    const auto& a = c.args;
    auto simple = [&](uint8_t code) { m_asm.Op(code); };
    auto unary = [&](uint8_t code) {
        Value(*a[0]);
        m_asm.Op(code);
    };
    if (name == "play") simple(op::Play);
    else if (name == "stop") simple(op::Stop);
    else if (name == "nextFrame") simple(op::NextFrame);
    else if (name == "prevFrame") simple(op::PrevFrame);
    else if (name == "nextScene") Scene(true, c.pos);
    else if (name == "prevScene") Scene(false, c.pos);
    else if (name == "stopAllSounds") simple(op::StopSounds);
    else if (name == "toggleHighQuality") simple(op::ToggleQuality);
    else if (name == "stopDrag") simple(op::EndDrag);
    else if (name == "gotoAndPlay") Goto(c, true);
    else if (name == "gotoAndStop") Goto(c, false);
    else if (name == "trace") Trace(c);
    else if (name == "getURL") {
        const std::string* url = StringLiteral(*a[0]);
        const std::string* window = n >= 2 ? StringLiteral(*a[1]) : nullptr;
        // Constant strings fit inside a single GetURL action. A computed string has to come from
        // the stack, and a third argument needs the flag byte, so both of those use GetURL2.
        if (url && n <= 2 && (n == 1 || window)) {
            m_asm.OpWithPayload(op::GetURL, CString(PlayerText(*url, m_asm.Version())) +
                                                CString(PlayerText(window ? *window : "", m_asm.Version())));
        } else {
            Value(*a[0]);
            if (n >= 2)
                Value(*a[1]);
            else
                PushText("");
            m_asm.OpWithPayload(op::GetURL2, std::string(1, static_cast<char>(SendMethod(c, 2))));
        }
    } else if (name == "loadMovie") GetUrlCall(c, 0x40, false);
    else if (name == "loadMovieNum") GetUrlCall(c, 0x00, true);
    else if (name == "loadVariables") GetUrlCall(c, 0xC0, false);
    else if (name == "loadVariablesNum") GetUrlCall(c, 0x80, true);
    else if (name == "unloadMovie" || name == "unloadMovieNum") {
        // GetURL2 takes the URL from below the target, so the URL is pushed first. Flag 0x40 marks
        // a clip target; a level is given by its name instead.
        PushText("");
        if (name == "unloadMovie")
            Value(*a[0]);
        else
            LevelValue(*a[0]);
        m_asm.OpWithPayload(op::GetURL2, std::string(1, static_cast<char>(name == "unloadMovie" ? 0x40 : 0)));
    } else if (name == "fscommand") {
        const std::string* command = StringLiteral(*a[0]);
        const std::string* arg = n == 2 ? StringLiteral(*a[1]) : nullptr;
        // A command travels as a URL with a prefix: the literal "quit" becomes "FSCommand:quit"
        // inside a GetURL action.
        if (command && (n == 1 || arg)) {
            m_asm.OpWithPayload(op::GetURL, CString(PlayerText("FSCommand:" + *command, m_asm.Version())) +
                                                CString(PlayerText(arg ? *arg : "", m_asm.Version())));
        } else {
            if (command) {
                PushText("FSCommand:" + *command);
            } else {
                // The prefix goes first, so that StringAdd puts it in front of the computed
                // command.
                PushText("FSCommand:");
                Value(*a[0]);
                m_asm.Op(op::StringAdd);
            }
            if (n == 2)
                Value(*a[1]);
            else
                PushText("");
            m_asm.OpWithPayload(op::GetURL2, std::string(1, '\0'));
        }
    } else if (name == "print" || name == "printNum" || name == "printAsBitmap" || name == "printAsBitmapNum") {
        const std::string* box = StringLiteral(*a[1]);
        // The box has to be one of these literals because it is built into the URL below: "bmax"
        // gives "print:#bmax".
        if (!box || !(*box == "bmovie" || *box == "bmax" || *box == "bframe")) {
            Error(a[1]->pos, msg::kBoundingBox);
            return true;
        }
        // rfind from position 0 is a prefix test, true for printAsBitmap and printAsBitmapNum
        // alike.
        bool bitmap = name.rfind("printAsBitmap", 0) == 0;
        PushText(std::string(bitmap ? "printasbitmap:#" : "print:#") + *box);
        // Of the four names, only the two ending in "Num" end in 'm'; they take a level rather
        // than a clip.
        if (name.back() == 'm')
            LevelValue(*a[0]);
        else
            Value(*a[0]);
        m_asm.OpWithPayload(op::GetURL2, std::string(1, '\0'));
    } else if (name == "duplicateMovieClip") {
        // The global form places the copy among the dynamic depths, from 16384 on.
        Value(*a[0]);
        Value(*a[1]);
        if (a[2]->kind == ExprKind::Number) {
            // A literal depth is added up here, so 1 is pushed as 16385; any other expression is
            // added to at run time.
            m_asm.PushNumber(a[2]->as<NumberExpr>().value + 16384);
        } else {
            Value(*a[2]);
            m_asm.PushInt(16384);
            m_asm.Op(V(5) ? op::Add2 : op::Add);
        }
        m_asm.Op(op::CloneSprite);
    } else if (name == "removeMovieClip") unary(op::RemoveSprite);
    else if (name == "startDrag") {
        // Pushed below the target: the constraint rectangle (left, top, right, bottom) and its flag, then
        // the lock flag.
        if (n == 6) {
            for (int i = 2; i < 6; ++i)
                Value(*a[static_cast<size_t>(i)]);
            m_asm.PushInt(1);
        } else {
            m_asm.PushInt(0);
        }
        if (n >= 2)
            Value(*a[1]);
        else
            m_asm.PushInt(0);
        Value(*a[0]);
        m_asm.Op(op::StartDrag);
    } else if (name == "setProperty" || name == "getProperty") {
        const Expr& prop = *a[1];
        // The property is settled at compile time. An identifier such as _alpha is taken for its
        // spelling and not evaluated as a variable, and a string literal works the same way; a
        // computed name is an error.
        int index = prop.kind == ExprKind::Identifier ? PropertyIndex(prop.as<IdentifierExpr>().name)
                    : StringLiteral(prop)               ? PropertyIndex(*StringLiteral(prop))
                                                        : -1;
        if (index < 0) {
            Error(prop.pos, msg::kPropertyName);
            return true;
        }
        // The action expects the target, then the property number, then for setProperty the new
        // value on top.
        Value(*a[0]);
        m_asm.PushInt(index);
        if (name == "setProperty") {
            Value(*a[2]);
            m_asm.Op(op::SetProperty);
        } else {
            m_asm.Op(op::GetProperty);
        }
    } else if (name == "call") unary(op::Call);
    else if (name == "set") {
        Value(*a[0]);
        Value(*a[1]);
        if (want) {
            // SetVariable consumes both the name and the value, so when the result is wanted the
            // value is first copied to a temporary register and pushed again afterwards. The
            // register can be released once that push is written.
            int keep = AcquireTemp(c.pos);
            m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(keep)));
            m_asm.Op(op::SetVariable);
            m_asm.PushRegister(keep);
            ReleaseTemp(keep);
            return true;
        }
        // Returns before the common ending: the table marks set as giving a value, but SetVariable
        // leaves nothing, and the Pop added there would take someone else's value.
        m_asm.Op(op::SetVariable);
        return true;
    } else if (name == "getTimer") simple(op::GetTime);
    else if (name == "random") unary(op::RandomNumber);
    else if (name == "int") unary(op::ToInteger);
    else if (name == "length") unary(op::StringLength);
    else if (name == "mblength") unary(op::MBStringLength);
    else if (name == "ord") unary(op::CharToAscii);
    else if (name == "chr") unary(op::AsciiToChar);
    else if (name == "mbord") unary(op::MBCharToAscii);
    else if (name == "mbchr") unary(op::MBAsciiToChar);
    else if (name == "eval") unary(op::GetVariable);
    else if (name == "targetPath") unary(op::TargetPath);
    else if (name == "substring" || name == "mbsubstring") {
        Value(*a[0]);
        Value(*a[1]);
        Value(*a[2]);
        m_asm.Op(name == "substring" ? op::StringExtract : op::MBStringExtract);
    } else if (name == "getVersion") {
        PushText("/:$version");
        m_asm.Op(op::GetVariable);
    }
    // Keeps the stack even: an unused result is popped, and an action without a result gives
    // undefined when the call stands inside an expression.
    if (info->value && !want)
        m_asm.Op(op::Pop);
    else if (!info->value && want)
        m_asm.PushUndefined();
    return true;
}

} // namespace scriptloom
