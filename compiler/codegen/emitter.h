#pragma once

#include "compiler/codegen/action_assembler.h"
#include "compiler/codegen/code_generator.h"
#include "compiler/codegen/scope_analysis.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Writes the actions of one action block from statements: a frame script, one handler's body, a class
// definition. Functions inside are written in place, in the same block.
namespace scriptloom {

// The string as the player of that version reads it: UTF-8 from SWF 6, the code page before.
std::string PlayerText(const std::string& utf8, int version);
// The number of a movie clip property (_x 0 ... _ymouse 21) for GetProperty and SetProperty; names
// compare without case; -1 for others.
int PropertyIndex(std::string_view name);
// The string up to its first zero byte, then a zero byte.
std::string CString(const std::string& s);

// The class whose methods are being written: unqualified member names (its own and its superclasses')
// become this.name, static ones the path of the class that defines them.
struct ClassContext {
    std::string fullName;
    std::unordered_set<std::string> instanceMembers;
    std::unordered_map<std::string, std::string> staticMembers; // name -> full name of the defining class
    bool hasSuper = false;
};

class Emitter {
public:
    Emitter(const CodegenOptions& options, Diagnostics& diagnostics, int version);

    // The statements of a frame script or a handler body, as one block.
    void Script(const StmtList& body);
    // The same block statement by statement: BeginScript with the names of the function statements of the
    // whole script, TopLevel with each statement in the order Script writes them (its function statements
    // first), then EndScript. A short class name looked up before the type check knew it goes to
    // `aliasMisses` when given.
    void BeginScript(std::unordered_set<std::string> functionNames,
                     std::unordered_set<std::string>* aliasMisses = nullptr);
    void TopLevel(const Stmt& s) { Statement(s); }
    void EndScript();
    // A class or interface definition.
    void Class(const ClassDecl& decl);
    // Encodes the block; false (with a message) when it cannot be encoded or an error was reported.
    bool Finish(std::vector<uint8_t>& out);

    ActionAssembler& Asm() { return m_asm; }

private:
    enum class ControlKind : uint8_t { Loop, ForIn, Switch, TellTarget, With, Try };
    struct Control {
        ControlKind kind;
        int breakLabel = -1;
        int continueLabel = -1;
        int drainLabel = -1; // for..in: where a break leaves the names still on the stack
        bool drainUsed = false;
        // try: a break, continue or (outside functions) return that leaves it may not jump out of its
        // parts, which end where their size says; it leaves its exit code on the stack and goes to the end
        // of the part, and the code after the try statement takes the jump (see TryStatement).
        bool escapes = false;
        bool inFinally = false;
        int exitLabel = -1;
        uint8_t exitsUsed = 0; // bit 1 << exit code
        // tellTarget inside another: the outer target, saved on the stack, is set again at its end.
        bool nestedTarget = false;
    };
    enum ExitCode : uint8_t { kExitNone = 0, kExitBreak = 1, kExitContinue = 2, kExitReturn = 3 };
    struct FunctionContext {
        bool isFunction = false;
        bool useRegisters = false; // DefineFunction2: locals and temporaries in registers
        std::unordered_map<std::string, int> registers;
        int thisRegister = 0, argumentsRegister = 0, superRegister = 0;
        int nextRegister = 1;
        int maxRegister = 0; // highest register used
        std::unordered_set<std::string> locals;
        size_t controlBase = 0;
        int endLabel = -1; // top level: where return goes
        const ClassContext* cls = nullptr;
        bool staticMethod = false;
        std::vector<int> temps; // top level and DefineFunction: global registers 0-3 in use
    };

    // Target of an assignment or an update.
    struct Ref {
        // SuperAccessor: super.x of a superclass property, through its __get__x and __set__x.
        enum Kind : uint8_t { Register, Name, Member, Dynamic, Property, SuperAccessor } kind = Name;
        int reg = 0;                      // Register; Property: the property number
        std::string name;                 // Name; Member with a fixed key
        const Expr* object = nullptr;     // Member
        const Expr* key = nullptr;        // Member with a computed key; Dynamic: the name expression
        bool thisObject = false;          // Member of this (class members)
        std::string staticPath;           // Member of the class (static members)
        bool pure = false;                // object and key may be evaluated twice
        int objTemp = -1, keyTemp = -1;
    };

    // super.name names an accessor property of a superclass.
    bool IsSuperAccessor(const MemberExpr& m) const;
    // Calls super.__get__name() or, with the value on the stack, super.__set__name(value) (no result).
    void SuperAccessorCall(const std::string& name, bool set);

    // --- statements
    void Body(const StmtList& list);
    void Statement(const Stmt& s);
    void VarStatement(const VarStmt& s);
    void IfStatement(const IfStmt& s);
    void WhileStatement(const WhileStmt& s);
    void DoWhileStatement(const WhileStmt& s);
    void ForStatement(const ForStmt& s);
    void ForInStatement(const ForInStmt& s);
    void SwitchStatement(const SwitchStmt& s);
    void BreakContinue(SourcePos pos, bool isBreak);
    void LeaveTry(Control& c, ExitCode code);
    void TopLevelReturn(const Expr* value); // a return outside functions: to the end of the block
    void ReturnStatement(const ValueStmt& s);
    void WithStatement(const WithStmt& s);
    void TellTargetStatement(const WithStmt& s);
    void LeaveTellTarget(const Control& c); // sets the target that was before the block
    bool InTellTarget() const;
    bool InWith() const;
    void TryStatement(const TryStmt& s);
    void IfFrameLoadedStatement(const IfFrameLoadedStmt& s);
    void LoopBody(const Stmt& body, Control control);
    void Drain(); // pops enumerated names up to and with the null below them

    // --- expressions
    void Value(const Expr& e);  // pushes one value
    void Effect(const Expr& e); // leaves the stack as it was
    void BranchIfFalse(const Expr& test, int label);
    void Binary(const BinaryExpr& e);
    void Unary(const UnaryExpr& e);
    void Call(const CallExpr& c, bool want);
    void New(const CallExpr& c);
    void Arguments(const std::vector<ExprPtr>& args);
    void Assign(const AssignExpr& e, bool want);
    void Update(const UpdateExpr& e, bool want);
    void Conditional(const ConditionalExpr& e);
    void Logical(const BinaryExpr& e, bool isAnd);
    void GetName(const std::string& name);
    void PushText(const std::string& text);
    void DottedValue(const std::string& dotted);
    void ComputeOp(AssignOp op);

    // --- references
    Ref MakeRef(const Expr& target);
    void RefBase(Ref& r);  // pushes what the final store needs below the value
    void RefLoad(Ref& r);  // pushes the current value (after RefBase)
    void RefStore(Ref& r); // stores the value on top, taking the base; leaves nothing
    void ReleaseRef(Ref& r);
    bool IsPure(const Expr& e) const;

    // --- functions
    void Function(const scriptloom::Function& f, bool statement, const ClassContext* cls = nullptr,
                  bool staticMethod = false);
    int AcquireTemp(SourcePos pos);
    void ReleaseTemp(int reg);
    int LocalRegister(const std::string& name) const;
    const ClassContext* MemberClass(const std::string& name, bool& isStatic) const;
    bool IsDeclaredLocal(const std::string& name) const;

    // --- global functions (emitter_globals.cpp); true when the call was one
    bool GlobalCall(const std::string& name, const CallExpr& c, bool want);
    void Goto(const CallExpr& c, bool play);
    // The frame on the stack, counted from main-timeline frame base + 1 when base is above 0.
    void GotoFrame2(bool play, int base);
    void GotoFrameNumber(double frame, int base, bool play, SourcePos pos);
    void Scene(bool next, SourcePos pos);
    void Trace(const CallExpr& c);
    void LevelValue(const Expr& level);
    int SendMethod(const CallExpr& c, size_t index);
    int SceneOffset() const;
    // A bare property name (_x, _alpha ...) that is no variable of the script: the property of the
    // current timeline, read and written through GetProperty and SetProperty; else -1.
    int BareProperty(const std::string& name) const; // frames before the current scene, when frame numbers are scene-relative
    int SceneIndexOfStart(int start) const;
    void GetUrlCall(const CallExpr& c, uint8_t flags, bool level);

    // --- classes (emitter_class.cpp)
    void EnsurePackages(const std::string& fullName);
    // ImplementsOp with the interfaces the class implements (an interface: extends).
    void Implements(const ClassDecl& decl, int classRegister);
    // The full name of a class the code names by a short name (an import, the same package).
    std::string ClassName(const std::string& written) const;
    // The full name when the identifier is a short class name and nothing of the code; else null.
    const std::string* ClassAlias(const std::string& name) const;
    // Pushes a class (or a path below it) by its full name.
    void ClassPath(const std::string& full);

    // --- messages
    void Error(SourcePos pos, std::string message);
    void Warning(SourcePos pos, std::string message);
    void At(SourcePos pos) { m_asm.SetPosition(pos); }
    bool V(int version) const { return m_asm.Version() >= version; }

    const CodegenOptions& m_options;
    Diagnostics& m_diagnostics;
    ActionAssembler m_asm;
    std::vector<FunctionContext> m_functions;
    std::vector<Control> m_controls;
    std::unordered_set<std::string> m_userFunctions; // names the script defines, never global functions
    std::unordered_set<std::string>* m_aliasMisses = nullptr;
    bool m_failed = false;
    bool m_implicitSuper = false; // the next function is a constructor that must call super() first
};

} // namespace scriptloom
