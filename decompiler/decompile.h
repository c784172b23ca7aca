#pragma once

#include "decompiler/action_checker.h"
#include "decompiler/action_string.h"
#include "decompiler/buffer.h"
#include "decompiler/case_list.h"
#include "decompiler/case_tracker.h"
#include "decompiler/closer_stack.h"
#include "decompiler/constantpool.h"
#include "decompiler/epilogue_scanner.h"
#include "decompiler/expr_stack.h"
#include "decompiler/expr_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The decompiler object shared by the per-action translator and the structuring around it.
//
// One decompilation (one ReadAS call) owns one CDecompileState, which every pass of that call points at:
// what older designs kept in process-wide statics lives there, so no state survives a call and two threads
// may decompile at once. A pass (CDecompiler) covers one byte range: the whole block, or a nested range
// (function body, with block, branch, loop or case body) whose text is appended to its parent's.
//
// Every read of the action bytes is bounded: operands are read from within their record, look-ahead goes
// through PeekByte/PeekU16 (bounded by the block), and a record or range that runs past its end marks the
// block malformed; the caller then writes a comment after the text that could be read.
namespace scriptlens {

// The values shared by all passes of one decompilation. The s_ names are the process-wide names that
// the translator and the structuring rules use.
struct CDecompileState {
    const uint8_t* s_asCodePtr = nullptr; // the whole block
    uint32_t s_asCodeLen = 0;
    // Running position: bytes consumed in the block. Every read and relative move of any pass's reader adds
    // to it; a nested pass leaves it at the parent's absolute offset (see CDecompiler::AdoptChild).
    uint32_t s_asCodePos = 0;
    uint32_t s_nFunctionBase = 0;        // sum of the start offsets of the function and loop bodies entered (loop base)
    uint32_t s_nForInLimit = 0;          // tells break from continue inside a for-in loop over a register
    uint32_t s_nIfTarget = 0;            // target of the last conditional jump (last case target)
    bool s_bForInRegister = false;       // a for-in loop over a register variable is open (for-in active)
    bool s_bForInPending = false;        // a for-in loop over a register awaits its header
    std::string s_strClassHeader;        // class being rebuilt: its name, or name + " implements " + interfaces
    std::string s_strExtendsHeader;      // class name + " extends " + superclass
    std::string s_strImplements;         // the interfaces the class implements, joined with ","
    CConstantPool s_constants;           // strings of the last ActionConstantPool, keys 1..n, quoted
    CConstantPool s_classRegisters;      // register number -> text stored in it while a class body is rebuilt
    CConstantPool s_members;             // member names used on `this` while a class is rebuilt
    CConstantPool s_declared;            // member names already declared with var / static var
    CConstantPool s_methods;             // method names of the class being rebuilt (accessors by their property)
    // The try statements being read whose break, continue or return leaves them the way our compiler
    // writes it: the part pushes the exit's code (1 break, 2 continue, 3 return) and jumps to its end (the
    // finally part, or the end of the statement), and the code after the statement takes the exit.
    struct TryExits {
        uint32_t finallyStart = 0;
        uint32_t end = 0;
        std::string text[4]; // the statement each code stands for
    };
    std::vector<TryExits> s_tryExits;
    std::vector<uint32_t> s_forInStarts; // open loops' start positions
    std::vector<uint32_t> s_forInEnds;   // open loops' end positions

    // Malformed action data: where the first record that could not be read whole starts.
    // Whether the action listing is kept (it is read only in the listing mode).
    bool m_bListing = true;
    // Text made by one decompilation, values and lines together: a few action bytes can double a value's
    // text again and again (ActionPushDuplicate, ActionAdd2), so beyond the budget values become
    // "undefined", lines are left out, and the text says so.
    static constexpr uint64_t kTextBudget = uint64_t{64} << 20;
    uint64_t m_nTextBytes = 0;
    bool m_bTextCut = false;
    bool Spend(uint64_t bytes) {
        m_nTextBytes += bytes;
        if (m_nTextBytes <= kTextBudget)
            return true;
        m_bTextCut = true;
        return false;
    }
    bool m_bMalformed = false;
    uint32_t m_nMalformedAt = 0;
    CActionStringDecoder m_strings; // legacy code page converter of this decompilation

    // Nested passes of one decompilation at most: deeper nesting (hostile input) is not decompiled, so
    // that the recursion of the passes stays bounded.
    static constexpr uint32_t kMaxNesting = 64;

    void ResetPosition();
    void ResetShared();
    void NoteMalformed(uint32_t position);
    // The byte at a block offset, or -1 outside the block.
    int BlockByte(int64_t position) const {
        if (!s_asCodePtr || position < 0 || position >= s_asCodeLen)
            return -1;
        return s_asCodePtr[position];
    }
};

class CDecompiler {
public:
    // `code` and `length` name the range (not copied; the bytes outlive the object).
    CDecompiler(const uint8_t* code, uint32_t length, uint32_t swfVersion, bool inFunction, CDecompileState& state);
    ~CDecompiler();
    CDecompiler(const CDecompiler&) = delete;
    CDecompiler& operator=(const CDecompiler&) = delete;

    // --- Drivers -------------------------------------------------------------------------------------
    // Frame actions (kind 0): records until End or the end of the bytes; false when not even the first
    // code byte can be read.
    bool DecompileFrameActions();
    // The whole range of a nested pass; false when the range is empty or the translator refused an
    // action (trial passes).
    bool DecompileRange();
    // Exactly `count` actions from the cursor (the body of ifFrameLoaded); stops early at End or the end
    // of the range, which it leaves unread.
    bool DecompileActionCount(uint32_t count);
    // Button condition actions (kind 1): one "on(...)" handler per condition record.
    void DecompileButtonActions();
    // Clip actions (kind 2): one handler per clip event record.
    void DecompileClipActions();
    // The plain action list of a first-version button, run on release: frame actions in "on(release)".
    void DecompileButtonReleaseActions();

    // --- Nested passes -------------------------------------------------------------------------------
    // A child pass over [cursor, cursor + length), cut at the end of the block, inheriting this pass's
    // settings: indentation (one more, with the loop-body flag, while a loop is open), the register pools,
    // the context flags. The caller may change it before running a driver on it.
    std::unique_ptr<CDecompiler> MakeChild(uint32_t length) const;
    // After the child ran: copies its jump-emitted and extends flags back, appends its text (when
    // appendOut) and listing, moves this cursor `length` bytes on, and puts the running position at
    // this pass's offset whatever the child consumed.
    void AdoptChild(CDecompiler& child, uint32_t length, bool appendOut = true);
    // Decompiles the next `length` bytes as a nested range and appends the text; nothing when length < 1.
    void EmitBlock(int64_t length);
    // Runs `child` over its range (DecompileRange) unless the nesting is too deep, then adopts it.
    void RunChild(CDecompiler& child, uint32_t length, bool appendOut = true);
    bool CanNest() const { return m_nNesting + m_nCountNesting < CDecompileState::kMaxNesting; }

    // --- Translator ----------------------------------------------------------------------------------
    // Translates one action whose header the driver has read (the cursor stands at its payload). Returns
    // false only in a trial pass, for an action that would write text.
    bool Translate(uint8_t code);
    // The post-action step: writes the closers whose blocks have ended.
    void CloseDueBlocks();

    // --- Output --------------------------------------------------------------------------------------
    // A value that no source can give (a register the function does not have, a property chosen by a
    // value ...), described by `what`: the text carries it through the expressions built on it, and a
    // line that holds one is written as a comment that says so.
    static std::string NoSourceForm(std::string_view what);
    void EmitLine(std::string_view first, std::string_view second); // m_nIndent tabs, then both texts
    void EmitStatement(std::string_view text);                      // EmitLine(text, "\r\n"), empties m_statement
    void EmitRaw(std::string_view text);                            // no indentation
    void ListActionName(uint8_t code);                              // name + "\r\n" to the listing
    bool KeepsListing() const { return m_state.m_bListing && !m_bTrial; }
    void ListText(std::string_view text);
    // The record line of the listing: "//" and the record's bytes in hexadecimal.
    void TraceRecord(uint32_t recordStart, uint8_t code, uint32_t length);

    std::string_view Text() const { return m_out.Text(); }
    std::string_view Listing() const { return m_listing.Text(); }

    // --- Reading -------------------------------------------------------------------------------------
    uint32_t CurrentOffset() const { return m_code.GetLength(); } // cursor offset in this range
    uint32_t RunningPosition() const { return m_state.s_asCodePos; }
    // Absolute block offset of this pass's first byte.
    uint32_t RangeStart() const {
        return m_pCode && m_state.s_asCodePtr ? static_cast<uint32_t>(m_pCode - m_state.s_asCodePtr) : 0;
    }
    // Operands of the current record: false (out = 0) when they would pass the record's end.
    bool ReadU8(uint8_t& out);
    bool ReadU16(uint16_t& out);
    bool ReadS16(int16_t& out);
    bool ReadU32(uint32_t& out);
    bool ReadS32(int32_t& out);
    bool ReadFloat(float& out);
    bool ReadDouble(double& out); // high 32 bits first, each half little-endian
    // A NUL-terminated string of the record, decoded and escaped; returns the bytes consumed (raw length
    // + 1). A string cut by the record's end keeps what was read and marks the block malformed.
    uint32_t ReadString(std::string& out);
    // Moves the cursor by n bytes (the running position follows), e.g. over a consumed look-ahead byte.
    void Skip(int32_t n) { m_code.Seek(n, 1); }
    // Look-ahead from the cursor without moving it: -1 outside the block.
    int PeekByte(int64_t ahead) const;
    bool PeekU16(int64_t ahead, uint16_t& out) const;
    // The code of the action k back in this range's history (k = 0 the current one), -1 before its start.
    int HistoryBack(uint32_t k) const;
    // Bytes of the current record still unread.
    uint32_t RecordRemaining() const;

    // Absolute block offsets: of the cursor, of the end of this pass's range.
    uint32_t AbsolutePosition() const { return RangeStart() + CurrentOffset(); }
    uint32_t RangeEnd() const { return RangeStart() + m_nCodeLen; }
    bool InRange(int64_t position) const { return position >= RangeStart() && position <= RangeEnd(); }
    // Puts the cursor at a block offset inside this range (clamped to it); the running position follows.
    void MoveTo(int64_t position);
    int ByteAt(int64_t position) const { return m_state.BlockByte(position); }
    // The signed 16-bit value at a block offset; false outside the block.
    bool S16At(int64_t position, int16_t& out) const;
    // The header of the record at a block offset: its code and, for long records, the payload length.
    bool RecordAt(int64_t position, uint8_t& code, uint32_t& length) const {
        const int c = ByteAt(position);
        if (c < 0)
            return false;
        code = static_cast<uint8_t>(c);
        length = 0;
        if (code > 0x80) {
            const int lo = ByteAt(position + 1);
            const int hi = ByteAt(position + 2);
            if (lo < 0 || hi < 0)
                return false;
            length = static_cast<uint32_t>(lo | (hi << 8));
        }
        return true;
    }

    // --- Pushed values -------------------------------------------------------------------------------
    // The text of a pushed register and its tag (register entry value, -1, or 1 for "_local" names).
    std::string RegisterName(uint8_t reg, int32_t& tag);
    void PushValue(std::string_view text, std::string_view kind, int32_t tag = -1);
    bool PopValue(std::string& out); // pops the value and drops its kind
    bool DropValue();
    void PushExpr(const Expr& e, std::string_view kind);
    void PushExpr(Expr&& e, std::string_view kind);
    // A call's value, pushed: should nothing take it from the stack before the pass ends, the call is
    // written as a statement where it was made (WriteLeftoverCalls).
    void PushCall(Expr&& e, std::string_view kind);
    // The calls made in this pass whose values nothing took: statements in their places.
    void WriteLeftoverCalls();
    // A child's stack starts as a copy of this pass's stack (its cost counts against the text budget).
    void CopyStackTo(CDecompiler& child) const;
    bool PopExpr(Expr& out);
    // The kind text of the top value, empty when the stack is empty.
    std::string_view TopKind() const { return m_kindStack.Top(); }
    uint32_t StackCount() const { return m_exprStack.Count(); }

    // --- Members (the names the translator and structuring rules use) ----------------------------------
    CDecompileState& m_state;
    CExprStack m_exprStack; // value texts, top = last pushed
    CActionNameList m_actionNames;
    uint8_t m_actionCode = 0; // the action the driver is reading
    std::string m_statement;  // the statement of the current action, emitted at its end
    std::string m_loopHeader; // loop header assembled by the structuring (return inserts it)
    const uint8_t* m_pCode = nullptr;
    uint32_t m_nCodeLen = 0;
    uint32_t m_nActionLen = 0;  // length field of the current long record (0 for short records)
    uint32_t m_nRecordEnd = 0;  // cursor offset where the current record ends
    CCloserStack m_closers;     // open blocks closed when the running position reaches their end
    int32_t m_nIndent = 0;      // depth: tabs before each line
    uint32_t m_nLastAction = 0; // the previous action handled by the translator
    uint32_t m_nActionCount = 0;
    CBuffer m_code;    // kind 1 over the range
    CBuffer m_out;     // decompiled source
    CBuffer m_listing; // the action listing (trace)
    int32_t m_bNoElse = 0;
    int32_t m_nJumpContext = 1; // switch state: 1 none open / jump outside the cases, 2 inside, 3 before the front case
    int32_t m_bLoopOpen = 0;    // in-loop flag: a loop body is being decompiled
    bool m_bRegisterFunction = false; // inside a DefineFunction2 body: registers named from m_registers
    // The DefineFunction2 around this pass: its register count and flags (preloads and suppressions).
    uint32_t m_nRegisterCount = 256;
    uint16_t m_nFunctionFlags = 0;
    // Set by TranslateDefineFunction2 for the body EmitFunctionBody makes next.
    uint32_t m_nNextRegisterCount = 256;
    uint16_t m_nNextFunctionFlags = 0;
    // A register that this pass's code cannot have: beyond a DefineFunction2's count, or beyond the four
    // of other code. Its text then says so (NoSourceForm), else it is empty.
    std::string MissingRegister(uint32_t reg) const;
    bool m_bInFunction = false;       // inside any function body (DefineFunction)
    bool m_bEnumerate = false;
    bool m_bEnumerate2 = false;
    CConstantPool m_registers; // register number -> name; value = tag of pushed values; flag = declared
    CConstantPool m_params;    // parameter names of the DefineFunction2 being translated
    CConstantPool m_locals;    // "_localN" names outside DefineFunction2 bodies; flag = declared
    bool m_bStatementStart = true;
    // The innermost loop or switch around this pass: block offset where break jumps (for-in end) and
    // where continue jumps (loop start); -1 when there is none.
    int32_t m_nLoopEnd = -1;
    int32_t m_nLoopBase = -1;
    CKindStack m_kindStack;       // origin stack: the kind text of each value, in step with m_exprStack
    bool m_bForInPending = false; // for-in flag: the next variable store completes a for-in header
    bool m_bInTellTarget = false;
    bool m_bTellTargetOpen = false;
    // The tellTarget blocks open in this pass, innermost last. `nested`: inside another, whose target the
    // code keeps on the stack ("_target") and sets again at the block's end. `closers`: the open if blocks
    // when it began; a target set inside a later if block is a jump (break, continue, return) leaving it.
    struct TellTargetBlock {
        bool nested = false;
        uint32_t closers = 0;
    };
    std::vector<TellTargetBlock> m_tellTargets;
    bool LeavesTellTargetForJump() const {
        return !m_tellTargets.empty() && m_closers.Count() > m_tellTargets.back().closers;
    }
    void CloseTellTargets();   // at the end of a pass: every open block
    bool m_bClassMode = false; // class-body flag
    bool m_bInClassMethod = false;
    bool m_bInterface = false;
    bool m_bConstructorDone = false;
    bool m_bCatchPending = false;
    bool m_bNewArrayPending = false;
    bool m_bSetterSeen = false;
    bool m_bExtends = false;     // pending-extends flag
    CActionChecker m_validator;  // diagnostics
    bool m_bJumpEmitted = false; // jumped-out flag: break or continue written
    uint32_t m_nSwfVersion = 0;  // above 5, strings are UTF-8
    CCaseTracker m_caseTracker;
    std::vector<uint32_t> m_history; // code of every action read in this range

    // Structuring state (conditions, loops, switch, classes). A condition of && and || is rebuilt on the
    // stack whole (AppendLogicalOperand), so no condition text waits for a later ActionIf.
    uint32_t m_nSwitchEnd = 0;
    int32_t m_bDefaultRegistered = 0;
    uint32_t m_nDefaultCase = 0;
    bool m_bDefaultEmitted = false;
    uint32_t m_nClassEnd = 0;
    bool m_bTrial = false; // only tests whether a range forms an expression: writes nothing
    uint8_t m_nTrialBranches = 0;
    // A trial pass accepts a few plain expression statements before the value (a comma expression in a
    // part of ?:); more, or any other statement, refuses the range.
    static constexpr uint8_t kMaxTrialStatements = 4;
    uint8_t m_nTrialStatements = 0;
    bool m_bNested = false; // break and continue are written only in nested passes
    bool m_bLoopBody = false;
    bool m_bInTry = false;
    bool m_bKeepCursor =
        false; // the translator placed the cursor itself; the driver does not move it to the record's end
    uint32_t m_nStartPosition = 0; // running position when the pass was made (at its first byte)

    // Loops and switch: where break and continue jump (block offsets; -1 none), and the shapes found.
    CCaseList m_caseList;
    CEpilogueScanner m_epilogue;
    uint32_t m_nNesting = 0;     // passes above this one
    Expr m_forInObject;          // the object a for-in loop enumerates
    int64_t m_nForInBody = -1;   // for-in: where the body ends (the backward jump) ...
    int64_t m_nForInExit = -1;   // ... and where the loop ends
    int64_t m_nDoWhileSkip = -1; // a do-while loop whose head is this pass's start and is being decompiled
    std::vector<std::pair<uint32_t, uint32_t>> m_doWhileHeads; // head -> end of its backward ActionIf
    std::vector<std::pair<uint32_t, uint32_t>> m_outAt;        // record start -> output length there
    std::string m_incrementOperand;  // ActionIncrement/Decrement: the operand of the value just pushed
    char m_incrementOp = 0;          // '+' or '-'
    bool m_bCatchHeaderOpen = false; // a typed catch has written its header in this catch pass
    bool m_bCatchTypeTested = false; // the test of a typed catch clause was just read
    // Writes the header of a catch clause after "catch(": the previous clause of this pass ends first.
    void OpenCatchClause(const std::string& header);
    uint32_t m_nCountNesting = 0;    // ifFrameLoaded bodies open in this pass
    std::string m_switchSubject;     // the value a switch being rebuilt tests
    int32_t m_nLoopBodyEnd = -1;     // end of the innermost loop body: a jump there starts the next round
    int64_t m_nForHead = -1;         // a for loop whose increment comes first: where the increment starts,
    int64_t m_nForTest = -1;         // where its test starts,
    std::string m_forIncrement;      // and the increment's text

    // --- Translator parts ------------------------------------------------------------------------------
    void TranslateOperator(uint8_t code);
    Expr CastText(const Expr& type, const Expr& value) const;
    // The code right after the current record; ConsumeNextByte steps over it (it is not translated).
    bool NextCodeIs(uint8_t code) const;
    void ConsumeNextByte();
    std::string PopArguments(uint32_t n);
    bool PopCallee(std::string& callee, uint32_t& count);
    void TranslateVariable(uint8_t code);
    void DeleteResult(std::string text);
    // SetVariable of a value that stays on the stack (an assignment or update used as a value): the copy
    // becomes that expression, and there is no statement.
    bool StoresUsedValue(const std::string& name, const Expr& value, bool plainName);
    // An update of `target` while the stack's top still holds its value read before: that value becomes
    // the postfix update, and there is no statement.
    bool TakesOldValue(const std::string& target);
    // this, arguments or super, read by name in a DefineFunction2 that preloads or suppresses it.
    bool IsHiddenByFunction(const std::string& name) const;
    // A path given as one name ("o.b") whose first part names a register variable of the DefineFunction2.
    bool PathStartsAtRegister(const std::string& path) const;
    void TranslateMember(uint8_t code);
    void TranslateCall(uint8_t code);
    void TranslateMovieControl(uint8_t code);
    void TranslateDefineFunction2();
    void TranslateDefineFunction();
    void TranslateWith();
    void TranslateTry();
    // The exits of a try statement ending at `end` (TryExits): their statements, decompiled here; returns
    // where the code that takes them ends, or `end` when there is none.
    uint32_t ReadTryExits(uint32_t end, CDecompileState::TryExits& exits);
    // `Push code; Jump` to the end of a part of a try statement in s_tryExits: writes the exit's statement.
    bool EmitTryExit(int64_t target);
    // The ActionIf at a block offset tests an exit code after a try statement (ReadTryExits).
    bool IsTryExitTest(int64_t ifAt) const;
    void TranslateIf();
    void TranslateJump();

    // --- Structuring: conditions (closers, if/else, && and ||, ?:) -------------------------------------
    bool OpenIf(int16_t offset, const Expr& condition);
    void AppendLogicalOperand(uint32_t length, bool isAnd);
    bool ProbeTernary(int16_t offset);
    bool EmitTernary(int16_t offset, const Expr& condition);
    void CloseAllBlocks();

    // --- Structuring: loops and switch --------------------------------------------------------------------
    struct LoopShape {
        enum Kind { kNone, kWhile, kDoWhile, kForIn } kind = kNone;
        uint32_t head = 0;    // where the loop's backward jump goes (continue)
        uint32_t bodyEnd = 0; // the backward jump
        uint32_t exit = 0;    // where the loop ends (break)
    };
    LoopShape ProbeLoop(int16_t offset) const;
    void OpenLoop(const LoopShape& shape, const Expr& condition);
    void FindDoWhileHeads();
    bool EmitDoWhile(uint32_t head, uint32_t end);
    // At a do-while head: writes the whole loop and moves past it; false elsewhere.
    bool EnterDoWhile();
    bool LooksLikeCaseTest(uint32_t position) const;
    void SwitchCase(int16_t offset, const Expr& condition);
    int32_t UpdateSwitchState();
    void SwitchBreak(int16_t offset);
    void EmitCaseBody(uint32_t start, uint32_t end, uint32_t switchEnd);
    void CaseBodyPass(uint32_t length, uint32_t switchEnd);
    bool CompleteForInHeader(const std::string& variable);
    // A for loop compiled with its increment before its test, entered by a jump over the increment.
    bool EnterForLoop(int16_t offset);
    // The statements of [start, end) as one comma list, for a for loop's increment; false when they are
    // not plain expression statements.
    bool IncrementText(uint32_t start, uint32_t end, std::string& out);

    // --- Structuring: functions, classes, return --------------------------------------------------------
    // Decompiles a function body of `length` bytes at the cursor into its own pass. Named (kind 0): the
    // body's text is appended; anonymous (kinds 1 and 2): header + "{" + body + "}" is pushed.
    void EmitFunctionBody(uint32_t length, bool copyStack, int kind, const std::string& header, bool registerFunction,
                          const CConstantPool* registers);
    std::string RenameAccessor(const std::string& name);
    void EmitFunction(const std::string& name, const std::string& params, uint32_t size, bool registerFunction,
                      const CConstantPool* registers);
    bool RecoverInterface(int16_t offset, const Expr& condition);
    bool ProbeClassDefinition(int16_t offset) const;
    bool PopInsideGuard(int64_t target) const;
    bool GuardToEnd(int64_t target) const;
    bool RecoverClass(int16_t offset, const Expr& condition);
    bool SkipCatchTypeTest() const;
    bool EmitReturn(int16_t offset);

    // After Translate: an unread payload is skipped, as the record's length says.
    void FinishRecord();

private:
    bool ReadOperand(void* dest, uint32_t n);
    // Reads one record header at the cursor (code and, for long records, length); false at the end.
    bool ReadRecordHeader(uint8_t& code, uint32_t& recordStart);
    // One record whose header was read: history, listing line, translation, post-action step. False when a
    // trial pass refused it.
    bool TranslateRecord(uint8_t code, uint32_t recordStart, bool validate);
    // The translator's value actions.
    void TranslatePush();
    void TranslateConstantPool();
    void TranslateStoreRegister();
    void TranslatePop();
    void TranslatePushDuplicate();
    void TranslateStackSwap();
};

} // namespace scriptlens
