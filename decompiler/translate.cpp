// The per-action translator's frame: dispatch by code, the statement tail and the listing line.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"

namespace scriptlens {

bool CDecompiler::Translate(uint8_t code) {
    bool emit = true;
    const uint32_t outBefore = m_out.GetLength();
    m_statement.clear();
    if (m_nLastAction != action::Increment && m_nLastAction != action::Decrement)
        m_incrementOperand.clear();

    switch (code) {
    case action::End:
        ListActionName(code);
        emit = false;
        break;
    case action::Push:
        TranslatePush();
        break;
    case action::ConstantPool:
        TranslateConstantPool();
        emit = false;
        break;
    case action::StoreRegister:
        TranslateStoreRegister();
        break;
    case action::Pop:
        TranslatePop();
        break;
    case action::PushDuplicate:
        TranslatePushDuplicate();
        break;
    case action::StackSwap:
        TranslateStackSwap();
        break;

    case action::Add:
    case action::Subtract:
    case action::Multiply:
    case action::Divide:
    case action::Equals:
    case action::Less:
    case action::And:
    case action::Or:
    case action::Not:
    case action::StringEquals:
    case action::StringLength:
    case action::StringExtract:
    case action::ToInteger:
    case action::StringAdd:
    case action::StringLess:
    case action::CastOp:
    case action::RandomNumber:
    case action::MBStringLength:
    case action::CharToAscii:
    case action::AsciiToChar:
    case action::GetTime:
    case action::MBStringExtract:
    case action::MBCharToAscii:
    case action::MBAsciiToChar:
    case action::Modulo:
    case action::TypeOf:
    case action::TargetPath:
    case action::Add2:
    case action::Less2:
    case action::Equals2:
    case action::ToNumber:
    case action::ToString:
    case action::InstanceOf:
    case action::BitAnd:
    case action::BitOr:
    case action::BitXor:
    case action::BitLShift:
    case action::BitRShift:
    case action::BitURShift:
    case action::StrictEquals:
    case action::Greater:
    case action::StringGreater:
        TranslateOperator(code);
        break;

    case action::GetVariable:
    case action::SetVariable:
    case action::GetProperty:
    case action::SetProperty:
    case action::Delete:
    case action::Delete2:
    case action::DefineLocal:
    case action::DefineLocal2:
        TranslateVariable(code);
        break;
    case action::GetMember:
    case action::SetMember:
    case action::Increment:
    case action::Decrement:
    case action::Enumerate:
    case action::Enumerate2:
        TranslateMember(code);
        break;

    case action::CallFunction:
    case action::CallMethod:
    case action::NewObject:
    case action::NewMethod:
    case action::InitArray:
    case action::InitObject:
    case action::Return:
    case action::Throw:
    case action::Trace:
    case action::Call:
    case action::ImplementsOp:
    case action::Extends:
        TranslateCall(code);
        break;

    case action::NextFrame:
    case action::PrevFrame:
    case action::Play:
    case action::Stop:
    case action::ToggleQuality:
    case action::StopSounds:
    case action::EndDrag:
    case action::GotoFrame:
    case action::GoToLabel:
    case action::GotoFrame2:
    case action::GetURL:
    case action::GetURL2:
    case action::SetTarget:
    case action::SetTarget2:
    case action::WaitForFrame:
    case action::WaitForFrame2:
    case action::CloneSprite:
    case action::RemoveSprite:
    case action::StartDrag:
        TranslateMovieControl(code);
        break;

    case action::DefineFunction2:
        TranslateDefineFunction2();
        emit = false;
        break;
    case action::DefineFunction:
        TranslateDefineFunction();
        emit = false;
        break;
    case action::With:
        TranslateWith();
        emit = false;
        break;
    case action::Try:
        TranslateTry();
        emit = false;
        break;
    case action::If:
        TranslateIf();
        emit = false;
        break;
    case action::Jump:
        TranslateJump();
        emit = false;
        break;
    default:
        // Unknown codes produce nothing at all; the driver skips their payload.
        emit = false;
        break;
    }

    bool accepted = true;
    if (m_bTrial && m_out.GetLength() == outBefore && m_nTrialBranches < 3 && !m_statement.empty() &&
        ++m_nTrialStatements <= kMaxTrialStatements && IsCommaOperand(m_statement)) {
        m_statement.clear();
    } else if (m_bTrial && (!m_statement.empty() || m_out.GetLength() != outBefore || m_nTrialBranches >= 3)) {
        // A trial pass only asks whether the range forms an expression: any text written, or a third
        // branch, refuses it.
        m_statement.clear();
        accepted = false;
    } else if (emit && !m_statement.empty()) {
        m_statement += ';';
        EmitStatement(m_statement);
    }
    m_nLastAction = code;
    return accepted;
}

} // namespace scriptlens
