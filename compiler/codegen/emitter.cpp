/*
 * Walks the syntax tree and writes it as stack machine actions into an ActionAssembler. Value
 * leaves one value on the stack, Effect leaves none, and the statements are built on these two
 * with labels for the control flow. Two stacks follow the walk: m_functions holds the registers
 * and names of each open function, m_controls the blocks that a jump may have to leave in an
 * orderly way. Names become registers, class members, clip properties or variables, depending on
 * the version and the context. Errors are gathered on the way, and Finish encodes the bytes when
 * there were none.
 */
#include "compiler/codegen/emitter.h"

#include "compiler/syntax/messages.h"
#include "compiler/syntax/tree_walk.h"

#include <cmath>

namespace scriptloom {

namespace {

// Payload integers are stored low byte first: 300 gives 2C 01. Bits above the low 16 are cut off.
std::string U16(uint32_t v) {
    std::string s;
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    return s;
}

} // namespace

// Ends the text with the zero byte that marks the end of a string in an action payload. Text with
// a zero inside is cut there, since a reader would stop at it and take the rest for the next
// field.
std::string CString(const std::string& s) {
    std::string out = s.substr(0, s.find('\0'));
    out.push_back('\0');
    return out;
}

std::string PlayerText(const std::string& utf8, int version) {
    if (version >= 6)
        return utf8;
    // Players before SWF 6 read strings in the system code page; code points up to U+00FF keep their
    // value and the rest become '?'.
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A stray continuation byte counts as length 1 and becomes '?'. For C3 A9 the lead byte
        // gives 0x03, and (0x03 << 6) | 0x29 = 0xE9 goes out as one byte. Two-byte sequences reach
        // up to U+07FF, hence the test against 0xFF below; longer ones always become '?'.
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        // The bound on i + k keeps a sequence that is cut off at the end of the text from being
        // read past it.
        for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(len == 2 && cp <= 0xFF ? static_cast<char>(cp) : '?');
        i += static_cast<size_t>(len);
    }
    return out;
}

Emitter::Emitter(const CodegenOptions& options, Diagnostics& diagnostics, int version)
    : m_options(options), m_diagnostics(diagnostics), m_asm(version) {}

// m_failed stays set from the first error on. The walk continues, so one run can report more
// errors, but Finish then gives no bytes. A Warning leaves the flag alone.
void Emitter::Error(SourcePos pos, std::string message) {
    AddDiagnostic(m_diagnostics, pos, std::move(message));
    m_failed = true;
}

void Emitter::Warning(SourcePos pos, std::string message) {
    AddDiagnostic(m_diagnostics, pos, std::move(message), Diagnostic::Severity::Warning);
}

// Compiles a whole body at once. The names of its function statements are gathered before any code
// is written, because Call needs them to tell the script's own functions from built-in ones of the
// same name.
void Emitter::Script(const StmtList& body) {
    std::unordered_set<std::string> names;
    CollectFunctionNames(body, names);
    BeginScript(std::move(names));
    Body(body);
    EndScript();
}

void Emitter::BeginScript(std::unordered_set<std::string> functionNames, std::unordered_set<std::string>* aliasMisses) {
    m_userFunctions = std::move(functionNames);
    m_aliasMisses = aliasMisses;
    // The script itself gets a context at the bottom of the stack, so m_functions.back() is valid
    // for everything compiled between BeginScript and EndScript. Its endLabel is where a return
    // outside functions jumps, as there is no function to return from.
    FunctionContext top;
    top.endLabel = m_asm.NewLabel();
    m_functions.push_back(std::move(top));
}

void Emitter::EndScript() {
    // Placed behind the last statement, so a top-level return skips the rest of the block and
    // reaches its end.
    m_asm.Place(m_functions.back().endLabel);
    m_functions.pop_back();
}

bool Emitter::Finish(std::vector<uint8_t>& out) {
    // The assembler noted actions that the target version lacks while they were added. They all
    // become errors here, ahead of the test of m_failed, so a script that uses them is not
    // encoded. Jumps and blocks that are out of range show up later, in Assemble, which gives the
    // place along with the reason.
    for (const auto& m : m_asm.MissingActions())
        Error(m.pos, msg::Format(msg::kNeedsVersion, std::to_string(ActionVersion(m.code)),
                                 std::to_string(m_asm.Version())));
    if (m_failed)
        return false;
    std::string error;
    SourcePos where;
    if (!m_asm.Assemble(out, true, error, &where)) {
        Error(where, msg::Format(msg::kScriptTooLarge, error));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Statements

void Emitter::Body(const StmtList& list) {
    // Function statements are defined before the code around them runs, so that calls may precede them.
    for (const auto& s : list)
        if (s->kind == StmtKind::Function)
            Statement(*s);
    for (const auto& s : list)
        if (s->kind != StmtKind::Function)
            Statement(*s);
}

void Emitter::Statement(const Stmt& s) {
    At(s.pos);
    switch (s.kind) {
    case StmtKind::Empty:
    case StmtKind::Import:    // names types only; classes are found through the class path
    case StmtKind::InitClip:  // the builder places init scripts in their DoInitAction already
        break;
    case StmtKind::Block:
        // Goes through Statement and not Body, so a function statement inside braces is defined
        // when the block reaches it, not ahead of its neighbours.
        for (const auto& x : s.as<BlockStmt>().body)
            Statement(*x);
        break;
    case StmtKind::Expression:
        Effect(*s.as<ExpressionStmt>().expression);
        break;
    case StmtKind::Var:
        VarStatement(s.as<VarStmt>());
        break;
    case StmtKind::Function:
        Function(*s.as<FunctionStmt>().function, true);
        break;
    case StmtKind::If:
        IfStatement(s.as<IfStmt>());
        break;
    case StmtKind::While:
        WhileStatement(s.as<WhileStmt>());
        break;
    case StmtKind::DoWhile:
        DoWhileStatement(s.as<WhileStmt>());
        break;
    case StmtKind::For:
        ForStatement(s.as<ForStmt>());
        break;
    case StmtKind::ForIn:
        ForInStatement(s.as<ForInStmt>());
        break;
    case StmtKind::Switch:
        SwitchStatement(s.as<SwitchStmt>());
        break;
    case StmtKind::Break:
        BreakContinue(s.pos, true);
        break;
    case StmtKind::Continue:
        BreakContinue(s.pos, false);
        break;
    case StmtKind::Return:
        ReturnStatement(s.as<ValueStmt>());
        break;
    case StmtKind::Throw:
        Value(*s.as<ValueStmt>().value);
        m_asm.Op(op::Throw);
        break;
    case StmtKind::With:
        WithStatement(s.as<WithStmt>());
        break;
    case StmtKind::TellTarget:
        TellTargetStatement(s.as<WithStmt>());
        break;
    case StmtKind::Try:
        TryStatement(s.as<TryStmt>());
        break;
    case StmtKind::IfFrameLoaded:
        IfFrameLoadedStatement(s.as<IfFrameLoadedStmt>());
        break;
    case StmtKind::Include:
        Error(s.pos, msg::kIncludeUnresolved); // the include pass replaces every directive
        break;
    case StmtKind::Handler: // handled by the code type's writer
    case StmtKind::Class:
        Error(s.pos, msg::kClassNotCompiledHere);
        break;
    }
}

// A var has one of three homes: a register, a timeline variable before SWF 5, or a named local. In
// the first two a declaration without a value gives no code. The third needs DefineLocal2, which
// makes the name exist in this scope.
void Emitter::VarStatement(const VarStmt& s) {
    for (const auto& b : s.bindings) {
        At(b.pos);
        int reg = LocalRegister(b.name);
        if (reg > 0) {
            if (b.init) {
                Value(*b.init);
                // StoreRegister copies the top of the stack and leaves it there, so a Pop has to
                // follow wherever the value is not needed any more.
                m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(reg)));
                m_asm.Op(op::Pop);
            }
            continue;
        }
        if (!V(5)) { // no locals before SWF 5: a var is a timeline variable
            if (b.init) {
                PushText(b.name);
                Value(*b.init);
                m_asm.Op(op::SetVariable);
            }
            continue;
        }
        PushText(b.name);
        if (b.init) {
            Value(*b.init);
            m_asm.Op(op::DefineLocal);
        } else {
            m_asm.Op(op::DefineLocal2);
        }
    }
}

namespace {

// Whether a break or continue that leaves the statements (or, outside functions, a return) stands in them.
bool Leaves(const Stmt& s, bool breakBound, bool continueBound, bool topReturn) {
    // The two bound flags say which jumps already have a target further in. A loop takes both
    // break and continue, a switch just break, so a continue inside a switch in the try still
    // counts as leaving. The flags are passed by value: what a loop sets holds for its children
    // and not for the statements beside it.
    switch (s.kind) {
    case StmtKind::Break:
        return !breakBound;
    case StmtKind::Continue:
        return !continueBound;
    case StmtKind::Return:
        return topReturn;
    case StmtKind::While:
    case StmtKind::DoWhile:
    case StmtKind::For:
    case StmtKind::ForIn:
        breakBound = continueBound = true;
        break;
    case StmtKind::Switch:
        breakBound = true;
        break;
    default:
        break;
    }
    bool found = false;
    ForEachChild(
        s, [&](const Stmt& child) { found = found || Leaves(child, breakBound, continueBound, topReturn); },
        [](const Expr&) {});
    return found;
}

// Global functions that are also methods of a clip, taking the same arguments: inside with the player
// finds the with object's method first, so the call goes by name.
bool IsClipMethod(const std::string& name, size_t args) {
    // The argument count has to fit as well. stop() matches, while gotoAndPlay with a scene and a
    // frame does not and can stay a built-in action even inside with.
    for (const char* m : {"play", "stop", "nextFrame", "prevFrame", "stopDrag"})
        if (name == m)
            return args == 0;
    if (name == "gotoAndPlay" || name == "gotoAndStop")
        return args == 1;
    return name == "getURL";
}

// Scans all parts of the try with no jump bound at the start. Inside a function a return does not
// count, because ReturnStatement uses the Return action there. At top level a return is a jump and
// has to leave through the try's exit label.
bool LeavesTry(const TryStmt& s, bool inFunction) {
    bool found = false;
    auto scan = [&](const StmtList& list) {
        for (const auto& x : list)
            found = found || Leaves(*x, false, false, !inFunction);
    };
    scan(s.body);
    for (const auto& c : s.catches)
        scan(c.body);
    scan(s.finallyBody);
    return found;
}

} // namespace

// The If action jumps on true, so the test is negated first. For !x the two negations cancel and x
// alone decides: the jump is taken when x is true, which is when !x is false.
void Emitter::BranchIfFalse(const Expr& test, int label) {
    if (test.kind == ExprKind::Unary && test.as<UnaryExpr>().op == UnaryOp::Not) {
        Value(*test.as<UnaryExpr>().operand);
    } else {
        Value(test);
        m_asm.Op(op::Not);
    }
    m_asm.If(label);
}

void Emitter::IfStatement(const IfStmt& s) {
    int elseLabel = m_asm.NewLabel();
    BranchIfFalse(*s.test, elseLabel);
    Statement(*s.consequent);
    if (s.alternate) {
        // The consequent has to jump over the alternate, or it would run into it.
        int end = m_asm.NewLabel();
        m_asm.Jump(end);
        m_asm.Place(elseLabel);
        Statement(*s.alternate);
        m_asm.Place(end);
    } else {
        m_asm.Place(elseLabel);
    }
}

// The control is open just while the body is compiled. It is popped here, so a caller that must
// read what a jump noted in its entry, as for..in does, pushes and pops the entry itself.
void Emitter::LoopBody(const Stmt& body, Control control) {
    m_controls.push_back(control);
    Statement(body);
    m_controls.pop_back();
}

void Emitter::WhileStatement(const WhileStmt& s) {
    int top = m_asm.NewLabel(), end = m_asm.NewLabel();
    m_asm.Place(top);
    BranchIfFalse(*s.test, end);
    LoopBody(*s.body, {ControlKind::Loop, end, top});
    m_asm.Jump(top);
    m_asm.Place(end);
}

void Emitter::DoWhileStatement(const WhileStmt& s) {
    int top = m_asm.NewLabel(), next = m_asm.NewLabel(), end = m_asm.NewLabel();
    m_asm.Place(top);
    LoopBody(*s.body, {ControlKind::Loop, end, next});
    // continue lands in front of the test, so it can still end the loop.
    m_asm.Place(next);
    At(s.test->pos);
    Value(*s.test);
    m_asm.If(top);
    m_asm.Place(end);
}

void Emitter::ForStatement(const ForStmt& s) {
    if (s.init)
        Statement(*s.init);
    int top = m_asm.NewLabel(), next = m_asm.NewLabel(), end = m_asm.NewLabel();
    m_asm.Place(top);
    // Without a test the loop has no exit of its own, and the end label is reached through a
    // break.
    if (s.test)
        BranchIfFalse(*s.test, end);
    LoopBody(*s.body, {ControlKind::Loop, end, next});
    // continue lands on the update and not on the test. Otherwise, in for (i = 0; i < 3; i++), a
    // turn cut short would leave i unchanged and repeat for good.
    m_asm.Place(next);
    if (s.update) {
        At(s.update->pos);
        Effect(*s.update);
    }
    m_asm.Jump(top);
    m_asm.Place(end);
}

// Removes what is left of an enumeration. Each turn pops one entry and loops while it was not
// null, so the null goes too: from null, "b", "a" with "a" on top it takes "a", "b" and the null,
// then falls through. It relies on the names being on top, so anything pushed above them has to be
// gone first.
void Emitter::Drain() {
    int again = m_asm.NewLabel();
    m_asm.Place(again);
    m_asm.PushNull();
    m_asm.Op(V(5) ? op::Equals2 : op::Equals);
    m_asm.Op(op::Not);
    m_asm.If(again);
}

void Emitter::ForInStatement(const ForInStmt& s) {
    // The enumeration leaves null and then the names on the stack; each turn takes the top one into a
    // register, ends at the null and stores the name into the target.
    if (V(6) || s.object->kind != ExprKind::Identifier) {
        Value(*s.object);
        m_asm.Op(op::Enumerate2);
    } else {
        // Enumerate takes the name of a variable and looks it up itself, so before SWF 6 a plain
        // identifier goes in as text. Other expressions have no such name and use Enumerate2
        // above.
        PushText(s.object->as<IdentifierExpr>().name);
        m_asm.Op(op::Enumerate);
    }
    int top = m_asm.NewLabel(), done = m_asm.NewLabel();
    m_asm.Place(top);
    const int name = AcquireTemp(s.pos);
    // The comparison below consumes the name on the stack, so the copy in the register is the one
    // stored into the target. At the null the comparison has consumed the last entry, and done
    // finds the stack as it was before the loop.
    m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(name)));
    m_asm.PushNull();
    m_asm.Op(V(5) ? op::Equals2 : op::Equals);
    m_asm.If(done);
    const Expr& target = *s.target;
    int reg = target.kind == ExprKind::Identifier ? LocalRegister(target.as<IdentifierExpr>().name) : 0;
    bool isStatic = false;
    if (reg > 0) {
        m_asm.PushRegister(name);
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(reg)));
        m_asm.Op(op::Pop);
    } else if (target.kind == ExprKind::Identifier && !MemberClass(target.as<IdentifierExpr>().name, isStatic) &&
               BareProperty(target.as<IdentifierExpr>().name) < 0) {
        PushText(target.as<IdentifierExpr>().name);
        m_asm.PushRegister(name);
        // With var inside a function the name has to become a local. SetVariable could change a
        // variable of the same name in an outer scope instead.
        m_asm.Op(s.declares && m_functions.back().isFunction ? op::DefineLocal : op::SetVariable);
    } else {
        // Members, clip properties and other targets go through a Ref. RefBase runs before the
        // name is pushed, because the store action takes the value from the top with its base
        // underneath.
        Ref r = MakeRef(target);
        RefBase(r);
        m_asm.PushRegister(name);
        RefStore(r);
        ReleaseRef(r);
    }
    // The name has reached its target, so the body may use the register again, for instance for a
    // for..in inside it.
    ReleaseTemp(name);
    Control c{ControlKind::ForIn, -1, top};
    // A break cannot jump straight to done, because names may still be on the stack. BreakContinue
    // sends it to drainLabel and sets drainUsed in the entry on m_controls, so the flag is read
    // back from there before the pop. Without a break no drain code is written.
    c.drainLabel = m_asm.NewLabel();
    m_controls.push_back(c);
    Statement(*s.body);
    bool drainUsed = m_controls.back().drainUsed;
    int drainLabel = m_controls.back().drainLabel;
    m_controls.pop_back();
    m_asm.Jump(top);
    if (drainUsed) {
        m_asm.Place(drainLabel);
        Drain();
    }
    m_asm.Place(done);
}

void Emitter::SwitchStatement(const SwitchStmt& s) {
    // The value is kept in a register while the cases are tried; a match enters its body, so the bodies
    // run with a clean stack and fall through into each other.
    Value(*s.discriminant);
    const int subject = AcquireTemp(s.pos);
    m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(subject)));
    int end = m_asm.NewLabel();
    std::vector<int> bodies(s.cases.size());
    int defaultCase = -1;
    bool first = true;
    // With case 1, default, case 2 in this order, the tests are 1 and then 2, and after them comes
    // a jump to the default body. The default is left out of the tests wherever it stands, yet its
    // body keeps its place among the others, so falling through works as written.
    for (size_t i = 0; i < s.cases.size(); ++i) {
        bodies[i] = m_asm.NewLabel();
        if (!s.cases[i].test) {
            defaultCase = static_cast<int>(i);
            continue;
        }
        At(s.cases[i].pos);
        // The first test uses the copy that StoreRegister left on the stack. The comparison
        // consumes it, so each later test pushes the value again.
        if (!first)
            m_asm.PushRegister(subject);
        first = false;
        Value(*s.cases[i].test);
        m_asm.Op(V(6) ? op::StrictEquals : op::Equals2);
        m_asm.If(bodies[i]);
    }
    if (first)
        m_asm.Op(op::Pop); // no case: the value stored is left on the stack
    // Held until here because a case's test may need temporaries of its own, which must not
    // overwrite the value. The bodies no longer need it.
    ReleaseTemp(subject);
    m_asm.Jump(defaultCase >= 0 ? bodies[static_cast<size_t>(defaultCase)] : end);
    // There is no continue label: a continue inside a switch passes on to the loop around it.
    m_controls.push_back({ControlKind::Switch, end, -1});
    for (size_t i = 0; i < s.cases.size(); ++i) {
        m_asm.Place(bodies[i]);
        Body(s.cases[i].body);
    }
    m_controls.pop_back();
    m_asm.Place(end);
}

// Walks outwards from the innermost block, writing the clean-up of the blocks it leaves, until one
// takes the jump. controlBase ends the walk at the current function, whose jumps cannot reach code
// outside it. A break in a tellTarget inside a while, for example, sets the target back and then
// jumps to the loop's end.
void Emitter::BreakContinue(SourcePos pos, bool isBreak) {
    const size_t base = m_functions.back().controlBase;
    for (size_t i = m_controls.size(); i > base; --i) {
        Control& c = m_controls[i - 1];
        switch (c.kind) {
        case ControlKind::TellTarget:
            LeaveTellTarget(c);
            break;
        case ControlKind::Switch:
            if (isBreak) {
                m_asm.Jump(c.breakLabel);
                return;
            }
            break;
        case ControlKind::ForIn:
            if (isBreak) {
                c.drainUsed = true;
                m_asm.Jump(c.drainLabel);
            } else {
                m_asm.Jump(c.continueLabel);
            }
            return;
        case ControlKind::Loop:
            m_asm.Jump(isBreak ? c.breakLabel : c.continueLabel);
            return;
        case ControlKind::Try:
            // The walk stops at the try. Blocks further out are dealt with when TryStatement takes
            // the same exit again behind it.
            if (c.escapes) {
                LeaveTry(c, isBreak ? kExitBreak : kExitContinue);
                return;
            }
            break;
        default:
            break;
        }
    }
    // The parser allows break and continue only inside loops and switches.
    Error(pos, isBreak ? msg::kBreakOutside : msg::kContinueOutside);
}

// Leaves a try by way of its exit label, with a code on the stack that says which jump is under
// way. A direct jump would pass the finally part by. The bit set in exitsUsed tells TryStatement
// which codes it has to test for afterwards.
void Emitter::LeaveTry(Control& c, ExitCode code) {
    // In the finally part the code of the way in (0 or another exit) is on the stack: this exit replaces it.
    if (c.inFinally)
        m_asm.Op(op::Pop);
    // Nothing jumps to this label. It stands between two pushes, so the assembler cannot merge the
    // code into the push before it.
    m_asm.Place(m_asm.NewLabel()); // the code is a push of its own
    m_asm.PushInt(code);
    m_asm.Jump(c.exitLabel);
    c.exitsUsed = static_cast<uint8_t>(c.exitsUsed | (1u << code));
}

// A script block has no caller to take a value: the expression runs for its effects and the code
// jumps to the block's end label. Blocks left on the way are cleaned up from the inside out. At a
// try that jumps leave, the rest is put off to the code behind that try, which comes back here
// with no value.
void Emitter::TopLevelReturn(const Expr* value) {
    FunctionContext& fn = m_functions.back();
    for (size_t i = m_controls.size(); i > fn.controlBase; --i) {
        Control& c = m_controls[i - 1];
        if (c.kind == ControlKind::ForIn) {
            Drain();
        } else if (c.kind == ControlKind::TellTarget) {
            LeaveTellTarget(c);
        } else if (c.kind == ControlKind::Try && c.escapes) {
            // The expression runs while still inside the try, so that an exception it throws meets
            // this try's own catch part.
            if (value)
                Effect(*value); // may add controls of its own functions: c is taken again after it
            LeaveTry(m_controls[i - 1], kExitReturn);
            return;
        }
    }
    if (value)
        Effect(*value);
    m_asm.Jump(fn.endLabel);
}

void Emitter::ReturnStatement(const ValueStmt& s) {
    FunctionContext& fn = m_functions.back();
    if (!fn.isFunction) {
        TopLevelReturn(s.value.get());
        return;
    }
    // Leave every enclosing for..in's names and tellTarget behind first.
    for (size_t i = m_controls.size(); i > fn.controlBase; --i) {
        // Drain takes entries off the top of the stack, so this has to happen before the result is
        // pushed, or the result would be drained as well.
        const Control& c = m_controls[i - 1];
        if (c.kind == ControlKind::ForIn)
            Drain();
        else if (c.kind == ControlKind::TellTarget)
            LeaveTellTarget(c);
    }
    // The Return action pops a value in any case, so a bare return gives undefined.
    if (s.value)
        Value(*s.value);
    else
        m_asm.PushUndefined();
    m_asm.Op(op::Return);
}

// The With action takes its object from the stack, so the value comes first; the size of the block
// is measured up to the end label. Jumping out needs no clean-up code, and BreakContinue passes
// the entry by. It is there for InWith.
void Emitter::WithStatement(const WithStmt& s) {
    Value(*s.object);
    int end = m_asm.NewLabel();
    m_asm.SizedBlock(op::With, {}, end);
    m_controls.push_back({ControlKind::With});
    Statement(*s.body);
    m_controls.pop_back();
    m_asm.Place(end);
}

// Looks at the blocks of the current function. InWith below differs: it counts every open with,
// including those around the function, so in a function written inside a with a call such as
// stop() also goes by name.
bool Emitter::InTellTarget() const {
    for (size_t i = m_functions.back().controlBase; i < m_controls.size(); ++i)
        if (m_controls[i].kind == ControlKind::TellTarget)
            return true;
    return false;
}

bool Emitter::InWith() const {
    for (const auto& c : m_controls)
        if (c.kind == ControlKind::With)
            return true;
    return false;
}

// Undoes what TellTargetStatement set up. In the nested case SetTarget2 pops the saved target, so
// that target has to be on top of the stack at this point. The single zero byte is an empty
// string, which stands for the script's own timeline.
void Emitter::LeaveTellTarget(const Control& c) {
    if (c.nestedTarget)
        m_asm.Op(op::SetTarget2);
    else
        m_asm.OpWithPayload(op::SetTarget, std::string(1, '\0'));
}

void Emitter::TellTargetStatement(const WithStmt& s) {
    // Inside another tellTarget the target in force is kept on the stack ("_target"), to be set again at
    // the end: the empty target would go back to this script's own timeline.
    Control control{ControlKind::TellTarget};
    // Asked before this block's own entry is pushed, or it would find itself and always answer
    // yes.
    control.nestedTarget = InTellTarget();
    if (control.nestedTarget) {
        // An empty target stands for the timeline in force, and its path stays on the stack below
        // whatever the body pushes until LeaveTellTarget takes it.
        PushText("");
        m_asm.PushInt(11);
        m_asm.Op(op::GetProperty);
    }
    // A literal path fits into the record itself. Other expressions are computed at run time, and
    // SetTarget2 takes the result from the stack.
    if (s.object->kind == ExprKind::String) {
        std::string t = s.object->as<StringExpr>().value;
        m_asm.OpWithPayload(op::SetTarget, CString(PlayerText(t, m_asm.Version())));
    } else {
        Value(*s.object);
        m_asm.Op(op::SetTarget2);
    }
    m_controls.push_back(control);
    Statement(*s.body);
    m_controls.pop_back();
    LeaveTellTarget(control);
}

void Emitter::TryStatement(const TryStmt& s) {
    // ActionTry flags: 0x01 has catch, 0x02 has finally, 0x04 the caught value goes to a register.
    int catchLabel = m_asm.NewLabel(), finallyLabel = m_asm.NewLabel(), end = m_asm.NewLabel();
    uint8_t flags = 0;
    std::string target;
    int catchReg = 0;
    // The record names one catch variable, that of the first clause, as a register number in one
    // byte or as a string. Further clauses are unknown to the player and are told apart by the
    // code written below.
    if (!s.catches.empty()) {
        flags |= 0x01;
        catchReg = LocalRegister(s.catches.front().name);
        if (catchReg > 0) {
            flags |= 0x04;
            target = std::string(1, static_cast<char>(catchReg));
        } else {
            target = CString(PlayerText(s.catches.front().name, m_asm.Version()));
        }
    } else {
        target = std::string(1, '\0');
    }
    if (s.hasFinally)
        flags |= 0x02;
    m_asm.TryBlock(flags, catchLabel, finallyLabel, end, target);
    Control control{ControlKind::Try};
    // Worked out before the parts are compiled, because normalExit has to know whether to push a
    // code. The body, the catch part and the jumps out must all reach the exit label with the same
    // number of values on the stack.
    control.escapes = LeavesTry(s, m_functions.back().isFunction);
    control.exitLabel = finallyLabel;
    m_controls.push_back(control);
    // Each way out of a part that does not throw leaves an exit code when some jump leaves the try.
    auto normalExit = [&] {
        if (m_controls.back().escapes) {
            m_asm.Place(m_asm.NewLabel());
            m_asm.PushInt(kExitNone);
        }
    };
    Body(s.body);
    normalExit();
    // The player that runs the parts as ranges of one block would fall into the catch part.
    if (!s.catches.empty())
        m_asm.Jump(finallyLabel);
    m_asm.Place(catchLabel);
    if (!s.catches.empty()) {
        // The player stores the thrown value under the first clause's name or register, so the
        // later clauses fetch it from there, whatever name they declare.
        const std::string& first = s.catches.front().name;
        auto loadCaught = [&] {
            if (catchReg > 0)
                m_asm.PushRegister(catchReg);
            else
                GetName(first);
        };
        bool typed = false;
        for (const auto& c : s.catches)
            typed = typed || !c.type.empty();
        if (!typed) {
            Body(s.catches.front().body);
        } else {
            // Typed catches, each in turn: the value cast to the clause's type; when that is not null it is
            // the clause's variable and the clause runs, else the cast's null is dropped and the next clause
            // tries. A value no clause takes is thrown again.
            int catchEnd = m_asm.NewLabel();
            bool catchAll = false;
            auto bind = [&](const std::string& name) {
                // The value on the stack becomes the clause's variable.
                if (int reg = LocalRegister(name); reg > 0) {
                    m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(reg)));
                    m_asm.Op(op::Pop);
                } else {
                    // The value is on the stack before the name, but DefineLocal wants the name
                    // below the value, hence the swap.
                    PushText(name);
                    m_asm.Op(op::StackSwap);
                    m_asm.Op(op::DefineLocal);
                }
            };
            for (const auto& c : s.catches) {
                At(c.pos);
                // An untyped clause takes any value, so it ends the list: clauses after it are not
                // compiled, and nothing is left to throw again.
                if (c.type.empty()) {
                    // Named again even when the name is the same: the clause begins where it is named.
                    loadCaught();
                    bind(c.name);
                    Body(c.body);
                    m_asm.Jump(catchEnd);
                    catchAll = true;
                    break;
                }
                int next = m_asm.NewLabel();
                // The stack goes class, value; then CastOp leaves the value or null; then a copy
                // of that is compared with null. The original stays below the test, either for
                // bind when the clause matches or for the Pop at next when it does not.
                ClassPath(ClassName(c.type.name));
                loadCaught();
                m_asm.Op(op::CastOp);
                m_asm.Op(op::PushDuplicate);
                m_asm.PushNull();
                m_asm.Op(op::Equals2);
                m_asm.If(next);
                bind(c.name);
                Body(c.body);
                m_asm.Jump(catchEnd);
                m_asm.Place(next);
                m_asm.Op(op::Pop);
            }
            if (!catchAll) {
                loadCaught();
                m_asm.Op(op::Throw);
            }
            m_asm.Place(catchEnd);
        }
        normalExit();
    }
    m_asm.Place(finallyLabel);
    // LeaveTry notes the exits used in the entry on m_controls and not in the local control, so
    // the entry is copied from there. The copy is taken again after the finally part, which can
    // add exits of its own.
    Control done = m_controls.back();
    if (s.hasFinally) {
        // From here on a jump out must not go to finallyLabel, which would run the finally part
        // again. It replaces the pending code and goes to end.
        m_controls.back().inFinally = true;
        m_controls.back().exitLabel = end;
        Body(s.finallyBody);
        done = m_controls.back();
    }
    m_controls.pop_back();
    m_asm.Place(end);
    if (!done.escapes)
        return;
    // The exit code on the stack: each exit taken again from here, outside the try.
    for (ExitCode code : {kExitBreak, kExitContinue, kExitReturn}) {
        // Exits that no jump used need no test. For the others a copy of the code is compared, so
        // one that does not match is still there for the next test. On a match the code is popped
        // and the jump is taken again. The try is off m_controls by now, so the jump moves on to
        // the blocks around it, an outer try included.
        if (!(done.exitsUsed & (1u << code)))
            continue;
        int next = m_asm.NewLabel();
        m_asm.Op(op::PushDuplicate);
        m_asm.PushInt(code);
        m_asm.Op(op::StrictEquals);
        m_asm.Op(op::Not);
        m_asm.If(next);
        m_asm.Op(op::Pop);
        if (code == kExitReturn)
            TopLevelReturn(nullptr);
        else
            BreakContinue(s.pos, code == kExitBreak);
        m_asm.Place(next);
    }
    // No exit matched, so the try was left in the normal way and its code is dropped.
    m_asm.Op(op::Pop);
}

void Emitter::IfFrameLoadedStatement(const IfFrameLoadedStmt& s) {
    int end = m_asm.NewLabel();
    int base = SceneOffset();
    if (s.scene) {
        if (s.scene->kind != ExprKind::String) {
            Error(s.scene->pos, msg::kSceneName);
        } else {
            // base is the number of frames in front of the scene. A scene that starts at frame 21
            // gives 20, so its frame 5 is frame 25 of the movie.
            int start = m_options.sceneByName ? m_options.sceneByName(s.scene->as<StringExpr>().value) : -1;
            if (start > 0)
                base = start - 1;
            else if (!m_options.checkOnly)
                Warning(s.scene->pos, msg::Format(msg::kUnknownScene, s.scene->as<StringExpr>().value));
        }
    }
    if (s.frame->kind == ExprKind::Number) {
        // Frames 1 to 65536 are stored as 0 to 65535, which is what the UI16 holds: frame 25 is
        // stored as 24. The range test is written as !(...) so that NaN fails it too. The code
        // goes on after the error, and max keeps a frame below 1 from becoming a negative number
        // in the unsigned cast.
        double f = s.frame->as<NumberExpr>().value + base;
        if (!(f >= 1 && f <= 65536) || f != std::floor(f))
            Error(s.frame->pos, msg::Format(msg::kFrameRange, NumberText(s.frame->as<NumberExpr>().value)));
        m_asm.WaitBlock(op::WaitForFrame, U16(static_cast<uint32_t>(std::max(0.0, f - 1))), end);
    } else {
        // The frame is not known here, so the offset is added at run time, and just when there is
        // one.
        Value(*s.frame);
        if (base > 0) {
            m_asm.PushInt(base);
            m_asm.Op(V(5) ? op::Add2 : op::Add);
        }
        m_asm.WaitBlock(op::WaitForFrame2, {}, end);
    }
    Statement(*s.body);
    m_asm.Place(end);
}

// ---------------------------------------------------------------------------------------------------------
// Names, registers and functions

int Emitter::LocalRegister(const std::string& name) const {
    // 0 means that the name has no register. That is free to use as an answer because Function
    // numbers the named registers from 1. Temporaries outside DefineFunction2 can be register 0,
    // but they are not in this map.
    const FunctionContext& fn = m_functions.back();
    if (fn.registers.empty())
        return 0;
    auto it = fn.registers.find(name);
    return it == fn.registers.end() ? 0 : it->second;
}

// Searches the enclosing functions too, since a nested function sees their locals through its
// scope. A name found here hides a class member of the same name.
bool Emitter::IsDeclaredLocal(const std::string& name) const {
    for (const auto& fn : m_functions)
        if (fn.locals.count(name))
            return true;
    return false;
}

// Finds the class when a bare name stands for one of its members. Function hands the class on to
// nested functions, so this works in them as well. A name in both sets counts as static. isStatic
// is written when a class is returned and left as it was otherwise.
const ClassContext* Emitter::MemberClass(const std::string& name, bool& isStatic) const {
    const ClassContext* cls = m_functions.back().cls;
    if (!cls || IsDeclaredLocal(name))
        return nullptr;
    if (cls->staticMembers.count(name)) {
        isStatic = true;
        return cls;
    }
    if (cls->instanceMembers.count(name)) {
        isStatic = false;
        return cls;
    }
    return nullptr;
}

void Emitter::PushText(const std::string& text) { m_asm.PushString(PlayerText(text, m_asm.Version())); }

// For "a.b.C" the first part is looked up like any other name and the rest are read as members:
// GetName for a, then "b" with GetMember, then "C" with GetMember.
void Emitter::DottedValue(const std::string& dotted) {
    size_t start = 0;
    bool first = true;
    while (start <= dotted.size()) {
        size_t dot = dotted.find('.', start);
        std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (first) {
            GetName(part);
            first = false;
        } else {
            PushText(part);
            m_asm.Op(op::GetMember);
        }
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
}

// The order of the tests decides which meaning of a name hides which: register, arguments, class
// member, clip property, class alias, and last a lookup by name at run time. Registers have to
// come first, because a variable that lives in one does not exist under its name.
void Emitter::GetName(const std::string& name) {
    const FunctionContext& fn = m_functions.back();
    if (int reg = LocalRegister(name)) {
        m_asm.PushRegister(reg);
        return;
    }
    if (name == "arguments" && fn.argumentsRegister) {
        m_asm.PushRegister(fn.argumentsRegister);
        return;
    }
    bool isStatic = false;
    if (const ClassContext* cls = MemberClass(name, isStatic)) {
        if (isStatic) {
            ClassPath(cls->staticMembers.at(name));
        } else if (fn.thisRegister) {
            m_asm.PushRegister(fn.thisRegister);
        } else {
            PushText("this");
            m_asm.Op(op::GetVariable);
        }
        PushText(name);
        m_asm.Op(op::GetMember);
        return;
    }
    if (int property = BareProperty(name); property >= 0) {
        PushText("");
        m_asm.PushInt(property);
        m_asm.Op(op::GetProperty);
        return;
    }
    if (const std::string* full = ClassAlias(name)) {
        ClassPath(*full);
        return;
    }
    PushText(name);
    m_asm.Op(op::GetVariable);
}

// In a DefineFunction2 body the temporaries follow the named registers: when 1 to 3 are named, the
// first temporary is 4. maxRegister remembers the highest one taken, from which the function's
// register count is made. Every temporary must be handed back with ReleaseTemp.
int Emitter::AcquireTemp(SourcePos pos) {
    FunctionContext& fn = m_functions.back();
    if (fn.useRegisters) {
        int reg = fn.nextRegister++;
        fn.maxRegister = std::max(fn.maxRegister, reg);
        return reg;
    }
    // Outside DefineFunction2 only the four global registers exist.
    if (fn.temps.size() >= 4) {
        // All four are in use by the expressions and statements around this one. The 0 returned
        // lets the walk go on, and the error keeps the code from being encoded.
        Error(pos, msg::kTooComplex);
        return 0;
    }
    int reg = static_cast<int>(fn.temps.size());
    fn.temps.push_back(reg);
    m_asm.SetPosition(pos);
    return reg;
}

// Temporaries go back in the reverse order of taking. One that is not the newest stays reserved,
// so a caller that holds several has to release the last one first.
void Emitter::ReleaseTemp(int reg) {
    FunctionContext& fn = m_functions.back();
    if (fn.useRegisters) {
        if (reg == fn.nextRegister - 1)
            --fn.nextRegister;
        return;
    }
    if (!fn.temps.empty() && fn.temps.back() == reg)
        fn.temps.pop_back();
}

void Emitter::Function(const scriptloom::Function& f, bool statement, const ClassContext* cls, bool staticMethod) {
    At(f.pos);
    ScopeInfo info = AnalyzeFunction(f);
    const bool implicitSuper = m_implicitSuper;
    // Taken and cleared at once, so that functions nested in this body do not get a super call as
    // well.
    m_implicitSuper = false;
    if (implicitSuper) {
        // The call added below is not in the source, so the analysis cannot know that super is
        // needed. It is marked here, before the registers are given out.
        info.usesSuper = true;
        info.usesThis = true;
    }
    auto superCall = [&] {
        if (!implicitSuper)
            return;
        // The same stack as for super() in the source: an argument count of 0, super, and
        // undefined in place of a method name, so that super itself is called. The result is
        // dropped.
        m_asm.PushInt(0);
        Value(KeywordExpr(ExprKind::Super, f.pos));
        m_asm.PushUndefined();
        m_asm.Op(op::CallMethod);
        m_asm.Op(op::Pop);
    };
    FunctionContext ctx;
    ctx.isFunction = true;
    // A function that is not given a class belongs to that of the function around it, so bare
    // member names keep their meaning in nested functions.
    ctx.cls = cls ? cls : m_functions.back().cls;
    // A bare instance member stands for this.member.
    if (ctx.cls)
        for (const auto& n : info.used)
            if (ctx.cls->instanceMembers.count(n) && !info.declaredSet.count(n) && !IsDeclaredLocal(n))
                info.usesThis = true;
    ctx.staticMethod = cls ? staticMethod : m_functions.back().staticMethod;
    // Blocks opened outside this function are out of reach for its break, continue and return, so
    // their walks over m_controls end here.
    ctx.controlBase = m_controls.size();
    ctx.locals.insert(info.declared.begin(), info.declared.end());
    // With an empty name the player leaves the function on the stack as a value. With a name it
    // stores it in a variable and leaves nothing.
    const std::string name = statement ? f.name : std::string();
    const int end = m_asm.NewLabel();

    if (!V(7)) {
        // This form has no registers of its own. ctx.registers stays empty, so parameters and
        // locals are read and written by name throughout the body.
        std::string payload = CString(PlayerText(name, m_asm.Version())) + U16(static_cast<uint32_t>(f.params.size()));
        for (const auto& p : f.params)
            payload += CString(PlayerText(p.name, m_asm.Version()));
        m_asm.SizedBlock(op::DefineFunction, std::move(payload), end);
        m_functions.push_back(std::move(ctx));
        superCall();
        Body(f.body);
        m_functions.pop_back();
        m_asm.Place(end);
        return;
    }

    // DefineFunction2: the implicit values the body uses are preloaded into the first registers, the
    // others are not made at all; parameters and locals that no nested function can see live in the
    // registers after them.
    ctx.useRegisters = true;
    const bool dyn = info.dynamic;
    uint16_t flags = 0;
    // The player fills the preloaded registers from 1 in a fixed order: this, arguments, super,
    // _root, _parent. The tests below have to keep that order, or a name would be read from the
    // wrong register. For a body without run-time lookups that uses this and _root and has one
    // parameter in a register: this 1, _root 2, the parameter 3, flags 0x01 | 0x08 | 0x20 | 0x40 =
    // 0x69.
    int reg = 1;
    // `this` comes from its register whatever else the body does: with, eval() and set() look names up
    // at run time, but `this` is no name they could change.
    if (info.usesThis) {
        ctx.thisRegister = reg++;
        flags |= 0x0001;
    } else if (!dyn) {
        flags |= 0x0002;
    }
    // When names are looked up at run time neither flag is set, here and for super. The player
    // then makes both as ordinary variables, which such a lookup can find.
    if (info.usesArguments && !dyn) {
        ctx.argumentsRegister = reg++;
        flags |= 0x0004;
    } else if (!info.usesArguments && !dyn) {
        flags |= 0x0008;
    }
    if (info.usesSuper && !dyn) {
        ctx.superRegister = reg++;
        flags |= 0x0010;
    } else if (!info.usesSuper && !dyn) {
        flags |= 0x0020;
    }
    // _root and _parent, when the body names them and declares no variable of that name, are the ones
    // the player puts in their registers: the function's own timeline's, not looked up by name.
    for (const auto& [preload, flag] : {std::pair<const char*, uint16_t>{"_root", 0x0040}, {"_parent", 0x0080}})
        if (info.used.count(preload) && !info.declaredSet.count(preload)) {
            ctx.registers[preload] = reg++;
            flags |= flag;
        }
    std::vector<int> paramRegisters;
    for (const auto& p : f.params) {
        // Register 0 in the parameter list tells the player to store the argument in a variable of
        // that name, where nested functions and run-time lookups can see it.
        int r = 0;
        if (info.RegisterCandidate(p.name) && !ctx.registers.count(p.name)) {
            r = reg++;
            ctx.registers[p.name] = r;
        }
        paramRegisters.push_back(r);
    }
    for (const auto& n : info.declared)
        if (!ctx.registers.count(n) && info.RegisterCandidate(n))
            ctx.registers[n] = reg++;
    ctx.nextRegister = reg;
    ctx.maxRegister = reg - 1;

    // The record holds the register count, which is known once the body has taken its temporaries.
    // The payload is therefore left empty here and filled in by SetPayload below.
    int instr = m_asm.SizedBlock(op::DefineFunction2, {}, end);
    m_functions.push_back(std::move(ctx));
    superCall();
    Body(f.body);
    const int maxRegister = m_functions.back().maxRegister;
    m_functions.pop_back();
    m_asm.Place(end);
    // The count written is maxRegister + 1, as register 0 is included, and it has one byte: 254
    // gives 255, the largest that fits.
    if (maxRegister > 254) {
        Error(f.pos, msg::Format(msg::kTooManyRegisters, f.name));
        return;
    }
    std::string payload = CString(name) + U16(static_cast<uint32_t>(f.params.size()));
    payload.push_back(static_cast<char>(maxRegister + 1));
    payload += U16(flags);
    for (size_t i = 0; i < f.params.size(); ++i) {
        payload.push_back(static_cast<char>(paramRegisters[i]));
        payload += CString(f.params[i].name);
    }
    m_asm.SetPayload(instr, std::move(payload));
}

// ---------------------------------------------------------------------------------------------------------
// Expressions

bool Emitter::IsPure(const Expr& e) const {
    // Says whether the expression may be written out twice in place of being kept in registers.
    // a.b[i] may, while f().x may not, since f would be called a second time.
    switch (e.kind) {
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Boolean:
    case ExprKind::Null:
    case ExprKind::Undefined:
    case ExprKind::Identifier:
    case ExprKind::This:
    case ExprKind::Super:
        return true;
    case ExprKind::Member:
        return IsPure(*e.as<MemberExpr>().object);
    case ExprKind::Index:
        return IsPure(*e.as<IndexExpr>().object) && IsPure(*e.as<IndexExpr>().index);
    default:
        return false;
    }
}

// Leaves one value on the stack whatever the expression is. Binary, Arguments and the statements
// count on that when they put an action behind it.
void Emitter::Value(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Number:
        m_asm.PushNumber(e.as<NumberExpr>().value);
        break;
    case ExprKind::String:
        PushText(e.as<StringExpr>().value);
        break;
    case ExprKind::Boolean:
        m_asm.PushBool(e.as<BooleanExpr>().value);
        break;
    case ExprKind::Null:
        m_asm.PushNull();
        break;
    case ExprKind::Undefined:
        m_asm.PushUndefined();
        break;
    case ExprKind::Identifier:
        GetName(e.as<IdentifierExpr>().name);
        break;
    case ExprKind::This:
        // 0 means that this was not preloaded, as in a script block or a function before SWF 7,
        // and it is then looked up by name.
        if (int r = m_functions.back().thisRegister) {
            m_asm.PushRegister(r);
        } else {
            PushText("this");
            m_asm.Op(op::GetVariable);
        }
        break;
    case ExprKind::Super:
        if (int r = m_functions.back().superRegister) {
            m_asm.PushRegister(r);
        } else {
            PushText("super");
            m_asm.Op(op::GetVariable);
        }
        break;
    case ExprKind::SlashPath:
        PushText(e.as<SlashPathExpr>().path);
        m_asm.Op(op::GetVariable);
        break;
    case ExprKind::Array: {
        const auto& a = e.as<ArrayExpr>();
        // InitArray takes the count and then the first element from the top, so the elements are
        // pushed last to first: [a, b] gives b, a, 2. They are also computed in that order.
        for (size_t i = a.elements.size(); i > 0; --i)
            Value(*a.elements[i - 1]);
        m_asm.PushInt(static_cast<int32_t>(a.elements.size()));
        m_asm.Op(op::InitArray);
        break;
    }
    case ExprKind::Object: {
        const auto& o = e.as<ObjectExpr>();
        // InitObject expects pairs, each name below its value, with the number of pairs on top.
        for (const auto& p : o.properties) {
            PushText(std::string(p.key.view()));
            Value(*p.value);
        }
        m_asm.PushInt(static_cast<int32_t>(o.properties.size()));
        m_asm.Op(op::InitObject);
        break;
    }
    case ExprKind::Function:
        Function(*e.as<FunctionExpr>().function, false);
        break;
    case ExprKind::Member:
        if (IsSuperAccessor(e.as<MemberExpr>())) {
            SuperAccessorCall(e.as<MemberExpr>().name, false);
            break;
        }
        Value(*e.as<MemberExpr>().object);
        PushText(e.as<MemberExpr>().name);
        m_asm.Op(op::GetMember);
        break;
    case ExprKind::Index:
        Value(*e.as<IndexExpr>().object);
        Value(*e.as<IndexExpr>().index);
        m_asm.Op(op::GetMember);
        break;
    case ExprKind::Call:
        Call(e.as<CallExpr>(), true);
        break;
    case ExprKind::New:
        New(e.as<CallExpr>());
        break;
    case ExprKind::Unary:
        Unary(e.as<UnaryExpr>());
        break;
    case ExprKind::Update:
        Update(e.as<UpdateExpr>(), true);
        break;
    case ExprKind::Binary:
        Binary(e.as<BinaryExpr>());
        break;
    case ExprKind::Conditional:
        Conditional(e.as<ConditionalExpr>());
        break;
    case ExprKind::Assign:
        Assign(e.as<AssignExpr>(), true);
        break;
    case ExprKind::Sequence: {
        const auto& list = e.as<SequenceExpr>().expressions;
        for (size_t i = 0; i + 1 < list.size(); ++i)
            Effect(*list[i]);
        Value(*list.back());
        break;
    }
    }
}

// Runs an expression for what it does and leaves the stack as it was. The forms listed are told
// that no result is wanted, so an assignment as a statement needs no copy of its value. Others are
// computed and popped.
void Emitter::Effect(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Call:
        Call(e.as<CallExpr>(), false);
        return;
    case ExprKind::Assign:
        Assign(e.as<AssignExpr>(), false);
        return;
    case ExprKind::Update:
        Update(e.as<UpdateExpr>(), false);
        return;
    case ExprKind::Sequence:
        for (const auto& x : e.as<SequenceExpr>().expressions)
            Effect(*x);
        return;
    default:
        Value(e);
        m_asm.Op(op::Pop);
        return;
    }
}

// If jumps on true, so with the alternate first in the code no Not is needed. One of the two
// branches runs, which leaves one value at the end label either way.
void Emitter::Conditional(const ConditionalExpr& e) {
    int yes = m_asm.NewLabel(), end = m_asm.NewLabel();
    Value(*e.test);
    m_asm.If(yes);
    Value(*e.alternate);
    m_asm.Jump(end);
    m_asm.Place(yes);
    Value(*e.consequent);
    m_asm.Place(end);
}

// For a && b with a = 0, Not turns the copy into true, the jump is taken and the 0 stays as the
// result. With a = 5 there is no jump, the 5 is popped and b gives the result. For a || b the copy
// is tested as it is.
void Emitter::Logical(const BinaryExpr& e, bool isAnd) {
    // The left value is the result when it decides; otherwise it is dropped for the right one.
    int end = m_asm.NewLabel();
    Value(*e.left);
    m_asm.Op(op::PushDuplicate);
    if (isAnd)
        m_asm.Op(op::Not);
    m_asm.If(end);
    m_asm.Op(op::Pop);
    Value(*e.right);
    m_asm.Place(end);
}

void Emitter::Binary(const BinaryExpr& e) {
    switch (e.op) {
    case BinaryOp::LogicalAnd:
        Logical(e, true);
        return;
    case BinaryOp::LogicalOr:
        Logical(e, false);
        return;
    default:
        break;
    }
    // a > b without Greater: b < a, the operands swapped after they were computed in order (SWF 5), or
    // computed in the other order (SWF 4, which has no swap).
    auto reversed = [&](uint8_t lessOp) {
        if (V(5)) {
            Value(*e.left);
            Value(*e.right);
            m_asm.Op(op::StackSwap);
        } else {
            Value(*e.right);
            Value(*e.left);
        }
        m_asm.Op(lessOp);
    };
    auto plain = [&](uint8_t code) {
        Value(*e.left);
        Value(*e.right);
        m_asm.Op(code);
    };
    const uint8_t less = V(5) ? op::Less2 : op::Less;
    // From here on both sides are computed. The logical operators had to be taken out before,
    // because their right side may not run.
    switch (e.op) {
    case BinaryOp::Add: plain(V(5) ? op::Add2 : op::Add); break;
    case BinaryOp::Sub: plain(op::Subtract); break;
    case BinaryOp::Mul: plain(op::Multiply); break;
    case BinaryOp::Div: plain(op::Divide); break;
    case BinaryOp::Mod: plain(op::Modulo); break;
    case BinaryOp::Shl: plain(op::BitLShift); break;
    case BinaryOp::Shr: plain(op::BitRShift); break;
    case BinaryOp::UShr: plain(op::BitURShift); break;
    case BinaryOp::BitAnd: plain(op::BitAnd); break;
    case BinaryOp::BitOr: plain(op::BitOr); break;
    case BinaryOp::BitXor: plain(op::BitXor); break;
    case BinaryOp::Less: plain(less); break;
    case BinaryOp::Greater:
        if (V(6))
            plain(op::Greater);
        else
            reversed(less);
        break;
    case BinaryOp::LessEqual: // not (a > b)
        if (V(6))
            plain(op::Greater);
        else
            reversed(less);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::GreaterEqual: // not (a < b)
        plain(less);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::InstanceOf: plain(op::InstanceOf); break;
    case BinaryOp::Equal: plain(V(5) ? op::Equals2 : op::Equals); break;
    case BinaryOp::NotEqual:
        plain(V(5) ? op::Equals2 : op::Equals);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::StrictEqual: plain(op::StrictEquals); break;
    case BinaryOp::StrictNotEqual:
        plain(op::StrictEquals);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::StringAdd: plain(op::StringAdd); break;
    case BinaryOp::StringEqual: plain(op::StringEquals); break;
    case BinaryOp::StringNotEqual:
        plain(op::StringEquals);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::StringLess: plain(op::StringLess); break;
    case BinaryOp::StringGreater:
        if (V(6))
            plain(op::StringGreater);
        else
            reversed(op::StringLess);
        break;
    case BinaryOp::StringLessEqual:
        if (V(6))
            plain(op::StringGreater);
        else
            reversed(op::StringLess);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::StringGreaterEqual:
        plain(op::StringLess);
        m_asm.Op(op::Not);
        break;
    case BinaryOp::LegacyAnd: plain(op::And); break;
    case BinaryOp::LegacyOr: plain(op::Or); break;
    case BinaryOp::LogicalAnd:
    case BinaryOp::LogicalOr:
        break;
    }
}

void Emitter::Unary(const UnaryExpr& e) {
    const Expr& x = *e.operand;
    switch (e.op) {
    case UnaryOp::Negate:
        if (x.kind == ExprKind::Number) {
            // A literal is folded into the push, so -5 takes no action besides it. Other operands
            // are multiplied by -1.
            m_asm.PushNumber(-x.as<NumberExpr>().value);
        } else {
            Value(x);
            m_asm.PushInt(-1);
            m_asm.Op(op::Multiply);
        }
        break;
    case UnaryOp::Plus:
        Value(x);
        // SWF 4 has no ToNumber, so there the value stays as it is.
        if (V(5))
            m_asm.Op(op::ToNumber);
        break;
    case UnaryOp::Not:
    case UnaryOp::LegacyNot:
        Value(x);
        m_asm.Op(op::Not);
        break;
    case UnaryOp::BitNot:
        Value(x);
        // -1 has all bits set, so the exclusive or flips each bit: 5 ^ -1 is -6, the same as ~5.
        m_asm.PushInt(-1);
        m_asm.Op(op::BitXor);
        break;
    case UnaryOp::Typeof:
        Value(x);
        m_asm.Op(op::TypeOf);
        break;
    case UnaryOp::Void:
        Value(x);
        m_asm.Op(op::Pop);
        m_asm.PushUndefined();
        break;
    case UnaryOp::Delete: {
        // Delete takes an object and a name, Delete2 a name alone. A bare class member has no
        // object in the source, so the class or this is put in front of it first.
        bool isStatic = false;
        if (x.kind == ExprKind::Member) {
            Value(*x.as<MemberExpr>().object);
            PushText(x.as<MemberExpr>().name);
            m_asm.Op(op::Delete);
        } else if (x.kind == ExprKind::Index) {
            Value(*x.as<IndexExpr>().object);
            Value(*x.as<IndexExpr>().index);
            m_asm.Op(op::Delete);
        } else if (x.kind == ExprKind::Identifier && LocalRegister(x.as<IdentifierExpr>().name) == 0 &&
                   !MemberClass(x.as<IdentifierExpr>().name, isStatic)) {
            PushText(x.as<IdentifierExpr>().name);
            m_asm.Op(op::Delete2);
        } else if (x.kind == ExprKind::Identifier && MemberClass(x.as<IdentifierExpr>().name, isStatic)) {
            const ClassContext* cls = MemberClass(x.as<IdentifierExpr>().name, isStatic);
            if (isStatic)
                ClassPath(cls->staticMembers.at(x.as<IdentifierExpr>().name));
            else
                Value(KeywordExpr(ExprKind::This, x.pos));
            PushText(x.as<IdentifierExpr>().name);
            m_asm.Op(op::Delete);
        } else if (x.kind == ExprKind::SlashPath) {
            PushText(x.as<SlashPathExpr>().path);
            m_asm.Op(op::Delete2);
        } else {
            // Registers and values cannot be deleted: the answer is false, as for a fixed variable.
            Effect(x);
            m_asm.PushBool(false);
        }
        break;
    }
    }
}

// The callee takes its first argument from the top, so arguments are pushed, and computed, last to
// first: f(a, b) gives b, a, 2. The count comes last because the call actions expect it right
// below the object and the name.
void Emitter::Arguments(const std::vector<ExprPtr>& args) {
    for (size_t i = args.size(); i > 0; --i)
        Value(*args[i - 1]);
    m_asm.PushInt(static_cast<int32_t>(args.size()));
}

void Emitter::Call(const CallExpr& c, bool want) {
    At(c.pos);
    const Expr& callee = *c.callee;
    if (const Resolution* r = m_options.resolution) {
        // Casts are found by the address of the call node, so the resolution has to come from the
        // very tree that is compiled here. A cast has one operand, its first argument.
        auto cast = r->casts.find(&c);
        if (cast != r->casts.end()) {
            // Ball(x): x when it is a Ball, else null. Players before 7 have no cast: x itself.
            if (V(7))
                ClassPath(cast->second);
            Value(*c.args.front());
            if (V(7))
                m_asm.Op(op::CastOp);
            if (!want)
                m_asm.Op(op::Pop);
            return;
        }
    }
    if (callee.kind == ExprKind::Identifier) {
        const std::string& name = callee.as<IdentifierExpr>().name;
        bool isStatic = false;
        // A name that the script defines itself hides a built-in function, with trace as the
        // exception. GlobalCall is tried before anything is pushed, so when it declines, the stack
        // is clean for an ordinary call. It is given want because the Pop at the end of this
        // method is not reached when it succeeds.
        const bool local = IsDeclaredLocal(name) || MemberClass(name, isStatic) || m_userFunctions.count(name);
        if ((!local || name == "trace") && !(InWith() && IsClipMethod(name, c.args.size())) &&
            GlobalCall(name, c, want))
            return;
        Arguments(c.args);
        if (int reg = LocalRegister(name)) {
            // The function is a value in a register and has no name the player could look up.
            // CallMethod with undefined as the method name calls the value itself.
            m_asm.PushRegister(reg);
            m_asm.PushUndefined();
            m_asm.Op(op::CallMethod);
        } else if (const ClassContext* cls = MemberClass(name, isStatic)) {
            if (isStatic)
                ClassPath(cls->staticMembers.at(name));
            else
                Value(KeywordExpr(ExprKind::This, callee.pos));
            PushText(name);
            m_asm.Op(op::CallMethod);
        } else if (const std::string* full = ClassAlias(name)) {
            // The part before the last dot is the object and the part after it the method: "a.b.C"
            // becomes a.b, then "C". The alias has to contain a dot for this split.
            const size_t dot = full->rfind('.');
            ClassPath(full->substr(0, dot));
            PushText(full->substr(dot + 1));
            m_asm.Op(op::CallMethod);
        } else {
            PushText(name);
            m_asm.Op(op::CallFunction);
        }
    } else if (callee.kind == ExprKind::Member) {
        Arguments(c.args);
        Value(*callee.as<MemberExpr>().object);
        PushText(callee.as<MemberExpr>().name);
        m_asm.Op(op::CallMethod);
    } else if (callee.kind == ExprKind::Index) {
        Arguments(c.args);
        Value(*callee.as<IndexExpr>().object);
        Value(*callee.as<IndexExpr>().index);
        m_asm.Op(op::CallMethod);
    } else {
        // super(...), a call's result, a function expression: the value itself is called.
        Arguments(c.args);
        Value(callee);
        m_asm.PushUndefined();
        m_asm.Op(op::CallMethod);
    }
    if (!want)
        m_asm.Op(op::Pop);
}

// The arguments come first, then whatever leads to the class. NewObject looks up a plain name at
// run time. A class held in a register, or a bare member, is a value instead and goes to NewMethod
// with undefined as the name, in the way Call does it. The new object stays on the stack.
void Emitter::New(const CallExpr& c) {
    At(c.pos);
    const Expr& callee = *c.callee;
    Arguments(c.args);
    bool isStatic = false;
    const std::string* full = callee.kind == ExprKind::Identifier ? ClassAlias(callee.as<IdentifierExpr>().name) : nullptr;
    if (full) {
        const size_t dot = full->rfind('.');
        ClassPath(full->substr(0, dot));
        PushText(full->substr(dot + 1));
        m_asm.Op(op::NewMethod);
    } else if (callee.kind == ExprKind::Identifier && !LocalRegister(callee.as<IdentifierExpr>().name) &&
        !MemberClass(callee.as<IdentifierExpr>().name, isStatic)) {
        PushText(callee.as<IdentifierExpr>().name);
        m_asm.Op(op::NewObject);
    } else if (callee.kind == ExprKind::Member) {
        Value(*callee.as<MemberExpr>().object);
        PushText(callee.as<MemberExpr>().name);
        m_asm.Op(op::NewMethod);
    } else if (callee.kind == ExprKind::Index) {
        Value(*callee.as<IndexExpr>().object);
        Value(*callee.as<IndexExpr>().index);
        m_asm.Op(op::NewMethod);
    } else {
        Value(callee);
        m_asm.PushUndefined();
        m_asm.Op(op::NewMethod);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Assignments

Emitter::Ref Emitter::MakeRef(const Expr& target) {
    // Sorts the target into a kind and writes no code. The Ref points into the tree for its object
    // and key, so the target has to outlive it. The order of use is RefBase, then RefLoad if the
    // old value is needed, then the new value, RefStore and ReleaseRef.
    Ref r;
    switch (target.kind) {
    case ExprKind::Identifier: {
        const std::string& name = target.as<IdentifierExpr>().name;
        bool isStatic = false;
        if (int reg = LocalRegister(name)) {
            r.kind = Ref::Register;
            r.reg = reg;
        } else if (int property = BareProperty(name); property >= 0) {
            r.kind = Ref::Property;
            r.reg = property;
        } else if (const ClassContext* cls = MemberClass(name, isStatic)) {
            r.kind = Ref::Member;
            r.name = name;
            // this or a class path can be pushed again at no risk, so reading the old value needs
            // no temporaries.
            r.pure = true;
            if (isStatic)
                r.staticPath = cls->staticMembers.at(name);
            else
                r.thisObject = true;
        } else {
            r.kind = Ref::Name;
            r.name = name;
        }
        break;
    }
    case ExprKind::SlashPath:
        r.kind = Ref::Name;
        r.name = target.as<SlashPathExpr>().path;
        break;
    case ExprKind::Member:
        r.kind = IsSuperAccessor(target.as<MemberExpr>()) ? Ref::SuperAccessor : Ref::Member;
        r.object = target.as<MemberExpr>().object.get();
        r.name = target.as<MemberExpr>().name;
        r.pure = IsPure(*r.object);
        break;
    case ExprKind::Index:
        r.kind = Ref::Member;
        r.object = target.as<IndexExpr>().object.get();
        r.key = target.as<IndexExpr>().index.get();
        r.pure = IsPure(*r.object) && IsPure(*r.key);
        break;
    default: // eval(x)
        r.kind = Ref::Dynamic;
        r.key = target.as<CallExpr>().args.front().get();
        r.pure = IsPure(*r.key);
        break;
    }
    return r;
}

// An inherited property with accessors is reached through super by calling its method, as
// SuperAccessorCall does. This applies in class code, and when the resolution knows the property;
// otherwise super.x is a plain member access.
bool Emitter::IsSuperAccessor(const MemberExpr& m) const {
    const Resolution* r = m_options.resolution;
    return m.object->kind == ExprKind::Super && r && r->inheritedProperties.count(m.name) &&
           m_functions.back().cls;
}

// For a set the value is already on the stack and becomes the one argument, so the count has to go
// right on top of it. The setter's result is dropped, while the getter's stays as the value read.
void Emitter::SuperAccessorCall(const std::string& name, bool set) {
    m_asm.PushInt(set ? 1 : 0);
    Value(KeywordExpr(ExprKind::Super, {}));
    PushText((set ? "__set__" : "__get__") + name);
    m_asm.Op(op::CallMethod);
    if (set)
        m_asm.Op(op::Pop);
}

// Pushes what the store action will expect below the value: object and key, target and property
// number, or a name. Registers and super accessors need nothing there.
void Emitter::RefBase(Ref& r) {
    switch (r.kind) {
    case Ref::Register:
    case Ref::SuperAccessor:
        break;
    case Ref::Property:
        PushText("");
        m_asm.PushInt(r.reg);
        break;
    case Ref::Name:
        PushText(r.name);
        break;
    case Ref::Member:
        if (r.thisObject)
            Value(KeywordExpr(ExprKind::This, {}));
        else if (!r.staticPath.empty())
            ClassPath(r.staticPath);
        else
            Value(*r.object);
        if (r.key)
            Value(*r.key);
        else
            PushText(r.name);
        break;
    case Ref::Dynamic:
        Value(*r.key);
        break;
    }
}

// Pushes the current value and leaves the base below it in place for RefStore, so it runs after
// RefBase. The effort goes into not computing the target twice.
void Emitter::RefLoad(Ref& r) {
    auto store = [&](int& temp, SourcePos pos) {
        temp = AcquireTemp(pos);
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(temp)));
    };
    switch (r.kind) {
    case Ref::Register:
        m_asm.PushRegister(r.reg);
        break;
    case Ref::Property:
        PushText("");
        m_asm.PushInt(r.reg);
        m_asm.Op(op::GetProperty);
        break;
    case Ref::Name:
        GetName(r.name);
        break;
    case Ref::SuperAccessor:
        SuperAccessorCall(r.name, false);
        break;
    case Ref::Member:
        if (r.pure) {
            RefBase(r);
        } else {
            // The base is on the stack once; keep its two parts in registers to read the value.
            store(r.keyTemp, r.object->pos);
            m_asm.Op(op::Pop);
            store(r.objTemp, r.object->pos);
            // For f().x += 1 the stack starts as obj, key. The key moves to keyTemp and obj is
            // copied to objTemp, which leaves obj. The three pushes give obj, key, obj, key, and
            // GetMember turns the last two into the value. f has run once, and obj, key lie ready
            // for SetMember.
            m_asm.PushRegister(r.keyTemp);
            m_asm.PushRegister(r.objTemp);
            m_asm.PushRegister(r.keyTemp);
        }
        m_asm.Op(op::GetMember);
        break;
    case Ref::Dynamic:
        if (r.pure) {
            Value(*r.key);
        } else {
            // The name computed by RefBase serves twice: the copy reads the variable and the
            // original stays for SetVariable.
            m_asm.Op(op::PushDuplicate);
        }
        m_asm.Op(op::GetVariable);
        break;
    }
}

// Takes the value and its base off the stack and leaves nothing, whatever the kind. A caller that
// wants the result has to keep a copy beforehand.
void Emitter::RefStore(Ref& r) {
    switch (r.kind) {
    case Ref::Register:
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(r.reg)));
        m_asm.Op(op::Pop);
        break;
    case Ref::Name:
    case Ref::Dynamic:
        m_asm.Op(op::SetVariable);
        break;
    case Ref::Member:
        m_asm.Op(op::SetMember);
        break;
    case Ref::Property:
        m_asm.Op(op::SetProperty);
        break;
    case Ref::SuperAccessor:
        SuperAccessorCall(r.name, true);
        break;
    }
}

// objTemp was taken after keyTemp, so it goes back first, as ReleaseTemp requires. The mark for
// none is -1, because 0 is a valid temporary outside DefineFunction2.
void Emitter::ReleaseRef(Ref& r) {
    if (r.objTemp >= 0)
        ReleaseTemp(r.objTemp);
    if (r.keyTemp >= 0)
        ReleaseTemp(r.keyTemp);
    r.objTemp = r.keyTemp = -1;
}

// Expects the old value below the right-hand one. A plain assignment adds no action, since the new
// value is already on top.
void Emitter::ComputeOp(AssignOp o) {
    switch (o) {
    case AssignOp::Assign: break;
    case AssignOp::Add: m_asm.Op(V(5) ? op::Add2 : op::Add); break;
    case AssignOp::Sub: m_asm.Op(op::Subtract); break;
    case AssignOp::Mul: m_asm.Op(op::Multiply); break;
    case AssignOp::Div: m_asm.Op(op::Divide); break;
    case AssignOp::Mod: m_asm.Op(op::Modulo); break;
    case AssignOp::Shl: m_asm.Op(op::BitLShift); break;
    case AssignOp::Shr: m_asm.Op(op::BitRShift); break;
    case AssignOp::UShr: m_asm.Op(op::BitURShift); break;
    case AssignOp::BitAnd: m_asm.Op(op::BitAnd); break;
    case AssignOp::BitOr: m_asm.Op(op::BitOr); break;
    case AssignOp::BitXor: m_asm.Op(op::BitXor); break;
    }
}

void Emitter::Assign(const AssignExpr& e, bool want) {
    At(e.pos);
    Ref r = MakeRef(*e.target);
    // In a compound assignment the old value is loaded before the right side runs, so x += f()
    // adds to the x from before the call.
    auto newValue = [&] {
        if (e.op != AssignOp::Assign)
            RefLoad(r);
        Value(*e.value);
        ComputeOp(e.op);
    };
    if (r.kind == Ref::Register) {
        newValue();
        // StoreRegister leaves the value on the stack, where it serves as the result when one is
        // wanted.
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(r.reg)));
        if (!want)
            m_asm.Op(op::Pop);
        return;
    }
    if (r.kind == Ref::Name && want) {
        // value, value; name under the top copy; store: the other copy stays.
        newValue();
        // For y = 3 the stack goes 3, 3, then 3, 3, "y", then 3, "y", 3. SetVariable takes the top
        // two and the first 3 is the result, so no temporary is used up.
        m_asm.Op(op::PushDuplicate);
        PushText(r.name);
        m_asm.Op(op::StackSwap);
        m_asm.Op(op::SetVariable);
        return;
    }
    RefBase(r);
    newValue();
    int keep = -1;
    if (want) {
        // The store consumes the value and the base lies right below it, so a copy on the stack
        // would be in the way. The result waits in a register until the store is done.
        keep = AcquireTemp(e.pos);
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(keep)));
    }
    RefStore(r);
    if (want) {
        m_asm.PushRegister(keep);
        ReleaseTemp(keep);
    }
    ReleaseRef(r);
}

void Emitter::Update(const UpdateExpr& e, bool want) {
    At(e.pos);
    const uint8_t step = e.increment ? op::Increment : op::Decrement;
    Ref r = MakeRef(*e.target);
    if (r.kind == Ref::Register) {
        m_asm.PushRegister(r.reg);
        // For x++ with x = 5 the stack goes 5, 5, then 5, 6. The 6 is stored and popped, and the
        // old 5 is the result. For ++x no copy is made and the 6 left by StoreRegister is the
        // result.
        if (want && !e.prefix)
            m_asm.Op(op::PushDuplicate);
        m_asm.Op(step);
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(r.reg)));
        if (!want || !e.prefix)
            m_asm.Op(op::Pop);
        return;
    }
    if (r.kind == Ref::Name && want) {
        GetName(r.name);
        // The place of the copy decides the result: made before the step it is the old value, made
        // after it the new one.
        if (!e.prefix)
            m_asm.Op(op::PushDuplicate);
        m_asm.Op(step);
        if (e.prefix)
            m_asm.Op(op::PushDuplicate);
        PushText(r.name);
        m_asm.Op(op::StackSwap);
        m_asm.Op(op::SetVariable);
        return;
    }
    if (want && !e.prefix) {
        // The old value first, kept below; then the store of the new one.
        int keep = -1;
        RefBase(r);
        RefLoad(r);
        keep = AcquireTemp(e.pos);
        // The register keeps the old value while the one left on the stack goes through the step
        // and is stored.
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(keep)));
        m_asm.Op(step);
        RefStore(r);
        m_asm.PushRegister(keep);
        ReleaseTemp(keep);
        ReleaseRef(r);
        return;
    }
    RefBase(r);
    RefLoad(r);
    m_asm.Op(step);
    int keep = -1;
    if (want) {
        // This comes after the step, so the register holds the new value, as the prefix form
        // needs. keep is the last temporary taken and goes back before those of the Ref.
        keep = AcquireTemp(e.pos);
        m_asm.OpWithPayload(op::StoreRegister, std::string(1, static_cast<char>(keep)));
    }
    RefStore(r);
    if (want) {
        m_asm.PushRegister(keep);
        ReleaseTemp(keep);
    }
    ReleaseRef(r);
}

} // namespace scriptloom
