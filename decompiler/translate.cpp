// The per-action translator's frame: dispatch by code, the statement tail and the listing line.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"

namespace scriptlens {

bool CDecompiler::Translate(uint8_t code) {
    bool emit = true;
    const uint32_t outBefore = m_out.GetLength();
    m_statement.clear();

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
    default:
        // Known actions whose translation is not written yet still show in the listing; their payload is
        // skipped by the driver. Unknown codes produce nothing at all.
        if (IsKnownAction(code))
            ListActionName(code);
        emit = false;
        break;
    }

    bool accepted = true;
    if (m_bTrial && (!m_statement.empty() || m_out.GetLength() != outBefore)) {
        // A trial pass only asks whether the range forms an expression: any text written refuses it.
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
