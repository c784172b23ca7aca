#include "decompiler/decompile_block.h"

#include "decompiler/decompile.h"
#include "decompiler/number_text.h"
#include "decompiler/scriptlens.h"
#include "decompiler/format/source_formatter.h"

namespace scriptlens {

std::string DecompileBlock(const uint8_t* code, uint32_t length, uint32_t kind, uint32_t swfVersion, uint32_t mode) {
    // A null pointer counts as an empty block, whatever length came with it.
    if (!code)
        length = 0;
    CDecompileState state;
    CDecompiler decompiler(code, length, swfVersion, false, state);
    state.ResetPosition();
    state.s_asCodePtr = code;
    state.s_asCodeLen = length;
    state.m_bListing = mode == kActionTextListing;

    switch (kind) {
    case kActionBlockButtonConditions:
        decompiler.DecompileButtonActions();
        break;
    case kActionBlockClipActions:
        decompiler.DecompileClipActions();
        break;
    case kActionBlockButtonRelease:
        decompiler.DecompileButtonReleaseActions();
        break;
    // Any kind not named above is read as a plain run of actions.
    default:
        decompiler.DecompileFrameActions();
        break;
    }
    state.ResetShared();

    if (state.m_bTextCut) {
        // The shift by 20 turns the byte budget into whole megabytes.
        const std::string note = "// The text grew beyond " + IntToText(CDecompileState::kTextBudget >> 20) +
                                 " MB: what is past that is left out\r\n";
        state.m_nTextBytes = 0;
        decompiler.EmitRaw(note);
        decompiler.ListText(note);
    }
    if (state.m_bMalformed) {
        const std::string note = "// Malformed action data at byte " + IntToText(state.m_nMalformedAt) +
                                 ": the text above is what could be read\r\n";
        // Each note goes to both the text and the listing, so it shows in every mode.
        decompiler.EmitRaw(note);
        decompiler.ListText(note);
    }

    if (mode == kActionTextFormatted) {
        // A fresh formatter per block: every block gets its trailing line end, whatever ran before.
        CSourceFormatter formatter;
        return formatter.FormatScript(decompiler.Text());
    }
    if (mode == kActionTextListing)
        return std::string(decompiler.Listing());
    return std::string(decompiler.Text());
}

} // namespace scriptlens
