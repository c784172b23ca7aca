// Timeline and movie control: frame actions, gotoAndPlay/gotoAndStop, getURL and its relatives,
// tellTarget, ifFrameLoaded, duplicateMovieClip, removeMovieClip, startDrag and stopDrag.
#include "decompiler/decompile.h"

#include "decompiler/action_table.h"
#include "decompiler/number_text.h"
#include "decompiler/script_text.h"

#include <algorithm>
#include <cstdlib>

namespace scriptlens {

namespace {

std::string Argument(const Expr& e) {
    return Operand(e, kPrecAssign);
}

bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A text that begins with `prefix` (given without quotes): a literal "prefix..." gives the rest as a
// literal, "prefix".concat(x) and "prefix" + x give x. False for any other text.
bool StripLiteralPrefix(const std::string& text, std::string_view prefix, std::string& rest) {
    const std::string open = "\"" + std::string(prefix);
    if (text.size() >= open.size() + 1 && IsQuoted(text) && text.compare(0, open.size(), open) == 0) {
        rest = "\"" + text.substr(open.size());
        return true;
    }
    for (const char* glue : {"\".concat(", "\" + "}) {
        const std::string head = open + glue;
        if (text.size() > head.size() && text.compare(0, head.size(), head) == 0) {
            rest = text.substr(head.size());
            if (glue[1] == '.' && !rest.empty() && rest.back() == ')')
                rest.pop_back();
            return true;
        }
    }
    return false;
}

// The level of a "_levelN" target: the number of a literal, the added part of a computed one.
bool LevelOf(const std::string& target, std::string& level) {
    std::string rest;
    if (!StripLiteralPrefix(target, "_level", rest))
        return false;
    level = UnquoteSimple(rest);
    return true;
}

// A frame given as a string of digits (as SWF 4 pushes numbers) is that number; a label stays quoted, and
// so do digits with a leading zero, which a literal would give as octal.
std::string FrameText(const Expr& frame) {
    const std::string inner = UnquoteSimple(frame.text);
    if (inner != frame.text && !inner.empty() && IsNumeric(inner) && !(inner.size() > 1 && inner[0] == '0'))
        return inner;
    return Argument(frame);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool CDecompiler::NextCodeIs(uint8_t code) const {
    return ByteAt(static_cast<int64_t>(RangeStart()) + m_nRecordEnd) == code;
}

void CDecompiler::ConsumeNextByte() {
    MoveTo(std::max<int64_t>(AbsolutePosition(), static_cast<int64_t>(RangeStart()) + m_nRecordEnd) + 1);
    m_bKeepCursor = true;
}

void CDecompiler::CloseTellTargets() {
    for (; !m_tellTargets.empty(); m_tellTargets.pop_back()) {
        --m_nIndent;
        EmitLine("}\r\n", "");
    }
    m_bInTellTarget = m_bTellTargetOpen = false;
}

void CDecompiler::TranslateMovieControl(uint8_t code) {
    switch (code) {
    case action::NextFrame:
        ListActionName(code);
        m_statement = "nextFrame()";
        return;
    case action::PrevFrame:
        ListActionName(code);
        m_statement = "prevFrame()";
        return;
    case action::Play:
        ListActionName(code);
        m_statement = "play()";
        return;
    case action::Stop:
        ListActionName(code);
        m_statement = "stop()";
        return;
    case action::ToggleQuality:
        ListActionName(code);
        m_statement = "toggleHighQuality()";
        return;
    case action::StopSounds:
        ListActionName(code);
        m_statement = "stopAllSounds()";
        return;
    case action::EndDrag:
        ListActionName(code);
        m_statement = "stopDrag()";
        return;
    case action::GotoFrame: {
        int16_t frame = 0;
        ReadS16(frame);
        const std::string n = IntToText(static_cast<int16_t>(frame + 1));
        ListText(std::string(m_actionNames.Name(code)) + " " + n + "\r\n");
        const bool play = NextCodeIs(action::Play);
        if (play)
            ConsumeNextByte();
        m_statement = (play ? "gotoAndPlay(" : "gotoAndStop(") + n + ")";
        return;
    }
    case action::GoToLabel: {
        std::string label;
        ReadString(label);
        ListText(std::string(m_actionNames.Name(code)) + " " + label + "\r\n");
        const bool play = NextCodeIs(action::Play);
        if (play)
            ConsumeNextByte();
        m_statement = (play ? "gotoAndPlay(\"" : "gotoAndStop(\"") + label + "\")";
        return;
    }
    case action::GotoFrame2: {
        ListText(std::string(m_actionNames.Name(code)) + " \r\n");
        Expr frame;
        if (!PopExpr(frame))
            return;
        uint8_t flags = 0;
        ReadU8(flags);
        uint16_t bias = 0;
        if (flags & 0x02)
            ReadU16(bias);
        // A scene bias counts the frame, number or label, from the scene's first frame: the scene is given
        // by that frame's number, as no name of it is known here (a sum would turn a label into another).
        m_statement = std::string(flags & 0x01 ? "gotoAndPlay(" : "gotoAndStop(");
        if (bias != 0)
            m_statement += IntToText(bias + 1u) + ",";
        m_statement += FrameText(frame) + ")";
        return;
    }
    case action::GetURL: {
        std::string url;
        std::string target;
        ReadString(url);
        ReadString(target);
        ListText(std::string(m_actionNames.Name(code)) + " " + url + " " + target + "\r\n");
        std::string text;
        const bool level = target.starts_with("_level");
        if (level) {
            text = url.empty() ? "unloadMovieNum(" : "loadMovieNum(";
        } else if (StartsWithNoCase(url, "fscommand:")) {
            url.erase(0, 10);
            text = "fscommand(";
        } else {
            text = "getURL(";
        }
        if (!url.empty()) {
            text += "\"" + url + "\"";
            if (!target.empty())
                text += ",";
        }
        if (!target.empty())
            text += level ? target.substr(6) : "\"" + target + "\"";
        m_statement = text + ")";
        return;
    }
    case action::GetURL2: {
        ListActionName(code);
        uint8_t f = 0;
        ReadU8(f);
        if (StackCount() < 2)
            return;
        Expr t, u;
        PopExpr(t);
        PopExpr(u);
        std::string level;
        const bool hasLevel = LevelOf(t.text, level);
        std::string rest;
        const bool printBitmap =
            StripLiteralPrefix(u.text, "printasbitmap:#", rest) || StripLiteralPrefix(u.text, "printasbitmap:", rest);
        const bool print =
            !printBitmap && (StripLiteralPrefix(u.text, "print:#", rest) || StripLiteralPrefix(u.text, "print:", rest));
        if (IsEmptyText(rest))
            rest = "\"bmovie\"";
        const bool loadTarget = (f & 0x40) && f < 0x80;
        if (loadTarget && IsEmptyText(u.text)) {
            m_statement = "unloadMovie(" + Argument(t) + ")";
        } else if (hasLevel && !print && !printBitmap && (f & 0x80)) {
            m_statement = "loadVariablesNum(" + Argument(u) + "," + level + ")";
        } else if (hasLevel && !print && !printBitmap) {
            if (IsEmptyText(u.text))
                m_statement = "unloadMovieNum(" + level + ")";
            else
                m_statement = "loadMovieNum(" + Argument(u) + "," + level;
        } else if (print || printBitmap) {
            const char* name =
                print ? (hasLevel ? "printNum(" : "print(") : (hasLevel ? "printAsBitmapNum(" : "printAsBitmap(");
            m_statement = std::string(name) + (hasLevel ? level : Argument(t)) + "," + rest + ")";
        } else {
            std::string command;
            if (StripLiteralPrefix(u.text, "FSCommand:", command)) {
                m_statement = "fscommand(" + command;
            } else if (loadTarget) {
                m_statement = "loadMovie(" + Argument(u);
            } else if ((f & 0xC0) == 0xC0) {
                m_statement = "loadVariables(" + Argument(u);
            } else {
                m_statement = "getURL(" + Argument(u);
            }
            if (!IsEmptyText(t.text))
                m_statement += "," + Argument(t);
        }
        if (m_statement.back() != ')') {
            if (f & 0x01)
                m_statement += ",\"GET\"";
            else if (f & 0x02)
                m_statement += ",\"POST\"";
            m_statement += ")";
        }
        return;
    }
    case action::SetTarget:
    case action::SetTarget2: {
        std::string target;
        Expr value;
        if (code == action::SetTarget) {
            ReadString(target);
            ListText(std::string(m_actionNames.Name(code)) + " " + target + "\r\n");
        } else {
            ListActionName(code);
            // The saved target was taken off the stack when the inner block began: setting a target
            // from the statement level of an inner block sets the saved one again and ends that block.
            if (m_exprStack.IsEmpty() && m_tellTargets.size() > 1 && m_tellTargets.back().nested) {
                ListText("_target\r\n");
                if (LeavesTellTargetForJump())
                    return;
                --m_nIndent;
                EmitLine("}\r\n", "");
                m_tellTargets.pop_back();
                return;
            }
            if (!PopExpr(value))
                return;
            ListText(value.text + "\r\n");
        }
        // The empty target ends the tellTarget blocks; any other target starts one, ending the open one,
        // unless the target in force was saved just before (then the block is inside the open one, and
        // setting the saved target again ends it).
        Expr saved;
        const bool savedOnTop =
            !m_tellTargets.empty() && m_exprStack.PeekExpr(saved.text, saved.prec) && saved.text == "_target";
        // With the target in force saved, even the empty target begins a block inside the open one.
        const bool ends = !savedOnTop && (code == action::SetTarget ? target.empty() : IsEmptyText(value.text));
        // Leaving for a jump; or the empty target some compilers set before the saved one.
        if (ends && (LeavesTellTargetForJump() ||
                     (m_tellTargets.size() > 1 && m_tellTargets.back().nested && NextCodeIs(action::SetTarget2))))
            return;
        if (savedOnTop && !ends) {
            DropValue();
        } else {
            CloseTellTargets();
        }
        if (!ends) {
            EmitLine(code == action::SetTarget ? "tellTarget(\"" + target + "\")"
                                               : "tellTarget(" + Argument(value) + ")",
                     "{\r\n");
            ++m_nIndent;
            m_tellTargets.push_back({savedOnTop, m_closers.Count()});
        }
        m_bInTellTarget = m_bTellTargetOpen = !m_tellTargets.empty();
        return;
    }
    case action::WaitForFrame:
    case action::WaitForFrame2: {
        std::string frame;
        uint8_t skip = 0;
        if (code == action::WaitForFrame) {
            uint16_t f = 0;
            ReadU16(f);
            ReadU8(skip);
            frame = " " + IntToText(f + 1);
            ListText(std::string(m_actionNames.Name(code)) + " " + IntToText(f));
        } else {
            ListText(std::string(m_actionNames.Name(code)) + " ");
            Expr e;
            if (!PopExpr(e))
                return;
            ListText(e.text + "\r\n");
            frame = e.text;
            const size_t plus = frame.rfind('+');
            if (plus != std::string::npos) {
                const std::string after = frame.substr(plus + 1);
                if (after.find_first_not_of(" \t") != std::string::npos &&
                    after.find_first_not_of(" \t0") == std::string::npos &&
                    std::count(after.begin(), after.end(), '0') == 1) {
                    frame.erase(plus);
                    while (!frame.empty() && frame.back() == ' ')
                        frame.pop_back();
                }
            }
            ReadU8(skip);
            // A number below 1 is no frame our compiler takes as written; as a value it stays this action.
            const double asNumber = IsNumeric(frame) && !frame.empty() ? std::strtod(frame.c_str(), nullptr) : 1;
            if (!(asNumber >= 1) || frame.starts_with('-'))
                frame = "Number(" + frame + ")";
        }
        EmitLine("ifFrameLoaded (" + frame + ") {\r\n", "");
        if (skip != 0) {
            FinishRecord();
            m_bKeepCursor = true;
            if (CanNest()) {
                ++m_nCountNesting;
                ++m_nIndent;
                DecompileActionCount(skip);
                --m_nIndent;
                --m_nCountNesting;
            }
        }
        EmitLine("}\r\n", "");
        return;
    }
    case action::CloneSprite: {
        ListActionName(code);
        if (StackCount() < 3)
            return;
        Expr d, t, s;
        PopExpr(d);
        PopExpr(t);
        PopExpr(s);
        // The depth was given as the user's depth plus 16384.
        std::string depth;
        const std::string unquoted = UnquoteSimple(d.text);
        if (d.text.ends_with(" + 16384")) {
            depth = d.text.substr(0, d.text.size() - 8);
        } else if (d.text.starts_with("16384 + ")) {
            depth = d.text.substr(8);
        } else if (!unquoted.empty() && IsNumeric(unquoted) && unquoted[0] != '.' &&
                   std::count(unquoted.begin(), unquoted.end(), '.') <= 1) {
            depth = NumberText(std::strtod(unquoted.c_str(), nullptr) - 16384);
        } else {
            depth = Operand(d, kPrecAdditive) + " - 16384";
        }
        m_statement = "duplicateMovieClip (" + Argument(s) + "," + Argument(t) + "," + depth + ")";
        return;
    }
    case action::RemoveSprite: {
        ListActionName(code);
        Expr a;
        if (PopExpr(a))
            m_statement = "removeMovieClip (" + Argument(a) + ")";
        return;
    }
    case action::StartDrag: {
        ListActionName(code);
        if (StackCount() < 3)
            return;
        Expr t, lock, constrain;
        PopExpr(t);
        PopExpr(lock);
        PopExpr(constrain);
        int32_t l = 0;
        int32_t c = 0;
        // The lock flag goes in as it is, a value too; whether a rectangle follows is the source's to say,
        // so a flag that is a value has no source form.
        const auto literal = [](const std::string& text, int32_t& value) {
            if (text == "true" || text == "false") {
                value = text == "true";
                return true;
            }
            const std::string_view digits = std::string_view(text).substr(text.starts_with('-') ? 1 : 0);
            return !digits.empty() && IsNumeric(digits) && ParseInt(text, value);
        };
        const std::string lockText = UnquoteSimple(lock.text);
        const bool lockLiteral = literal(lockText, l);
        const bool constrainLiteral = literal(UnquoteSimple(constrain.text), c);
        m_statement = "startDrag (" + Argument(t) + "," + (!lockLiteral ? Argument(lock) : l != 0 ? "true" : "false");
        if (c != 0 && StackCount() >= 4) {
            Expr y2, x2, y1, x1;
            PopExpr(y2);
            PopExpr(x2);
            PopExpr(y1);
            PopExpr(x1);
            m_statement += "," + Argument(x1) + "," + Argument(y1) + "," + Argument(x2) + "," + Argument(y2);
        }
        m_statement += ")";
        if (!constrainLiteral)
            m_statement = NoSourceForm(m_statement + ", whose rectangle " + OneLine(constrain.text) + " decides on");
        return;
    }
    default:
        return;
    }
}

} // namespace scriptlens
