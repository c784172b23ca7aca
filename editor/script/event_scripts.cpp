/*
 * Splits an object's script into one code text per button event plus a remainder, and joins the
 * two again. A scan finds handler heads outside quotes and comments, then one walk pairs each head
 * with its end. The parser and the line look-up share that walk, so they agree on which handler is
 * an event's first. The rest writes ready-made statements and checks a single handler by placing
 * it in the object for a moment while a compile unit is filled.
 */
#include "editor/script/event_scripts.h"

#include "compiler/infs_mgr.h"
#include "editor/script/script_check.h"
#include "editor/script/script_compile_unit.h"
#include "editor/script/script_strings.h"
#include "editor/script/script_text_routines.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

size_t SkipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// After a quoted run, a comment or nothing special at i: the offset to go on from; `skipped` tells
// whether i started one of them.
size_t SkipNonCode(std::string_view text, size_t i, bool& skipped) {
    skipped = true;
    const char c = text[i];
    // A backslash skips the character after it, so an escaped quote does not end the run. A quote
    // that is never closed takes the rest of the text.
    if (c == '"' || c == '\'') {
        for (++i; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == c)
                return i + 1;
        }
        return text.size();
    }
    if (text.substr(i, 2) == "//") {
        const size_t lf = text.find('\n', i);
        return lf == std::string_view::npos ? text.size() : lf + 1;
    }
    if (text.substr(i, 2) == "/*") {
        const size_t close = text.find("*/", i + 2);
        return close == std::string_view::npos ? text.size() : close + 2;
    }
    skipped = false;
    return i;
}

struct Marker {
    size_t start;     // the "o" of "on"
    size_t bodyStart; // after "{"
    std::string key;
};

// "on" blanks "(" blanks key blanks ")" blanks "{" at i, with key one of the table's; its marker.
std::optional<Marker> MarkerAt(std::string_view text, size_t i, const EventTable& table) {
    // The character before must not be part of a name or a dot, so neither "icon(press){" nor
    // "a.on(press){" counts as a handler.
    if (text.substr(i, 2) != "on" || (i > 0 && (IsNameChar(text[i - 1]) || text[i - 1] == '.')))
        return std::nullopt;
    size_t p = SkipBlanks(text, i + 2);
    if (p >= text.size() || text[p] != '(')
        return std::nullopt;
    p = SkipBlanks(text, p + 1);
    const size_t keyStart = p;
    while (p < text.size() && IsNameChar(text[p]))
        ++p;
    std::string key(text.substr(keyStart, p - keyStart));
    // Only a single key of the table passes. "on(press, release){" fails at the comma below, and
    // its text ends up in the kept script.
    if (!table.count(key))
        return std::nullopt;
    p = SkipBlanks(text, p);
    if (p >= text.size() || text[p] != ')')
        return std::nullopt;
    p = SkipBlanks(text, p + 1);
    if (p >= text.size() || text[p] != '{')
        return std::nullopt;
    return Marker{i, p + 1, std::move(key)};
}

std::vector<Marker> FindMarkers(std::string_view text, const EventTable& table) {
    std::vector<Marker> markers;
    size_t i = 0;
    while (i < text.size()) {
        bool skipped = false;
        const size_t next = SkipNonCode(text, i, skipped);
        if (skipped) {
            i = next;
            continue;
        }
        if (auto marker = MarkerAt(text, i, table)) {
            // Scanning goes on inside the body, so a head nested in another handler is listed as
            // well; ForEachHandler sorts those out.
            i = marker->bodyStart;
            markers.push_back(std::move(*marker));
        } else {
            ++i;
        }
    }
    return markers;
}

// The offset of the brace that closes the body starting at i, or npos.
size_t MatchingBrace(std::string_view text, size_t i) {
    // The opening brace lies before i, hence the start at 1. In "if(a){b();}}" the first closing
    // brace brings the depth from 2 to 1 and the second is the match.
    int depth = 1;
    while (i < text.size()) {
        bool skipped = false;
        const size_t next = SkipNonCode(text, i, skipped);
        if (skipped) {
            i = next;
            continue;
        }
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i;
        ++i;
    }
    return std::string_view::npos;
}

// Blank pieces add nothing, not even a line feed, so the kept text has no empty line between
// pieces.
void Keep(KeptScriptText& kept, std::string_view piece) {
    const std::string trimmed = TrimScriptText(piece);
    if (trimmed.empty())
        return;
    if (!kept.empty())
        kept += '\n';
    kept += trimmed;
}

// Backslashes are escaped along with double quotes; otherwise one already in the text would join
// with the next character into an escape.
std::string EscapeForLiteral(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Puts the kept script back into the instance when it goes out of scope.
class ScriptSwap {
public:
    // The old script is copied in the initializer list, before the body overwrites it. The
    // instance must outlive this object, as the destructor writes to it.
    ScriptSwap(CInstance& instance, std::string replacement) : m_instance(instance), m_kept(*instance.m_instanceScript) {
        m_instance.m_instanceScript = std::move(replacement);
    }
    ~ScriptSwap() { m_instance.m_instanceScript = std::move(m_kept); }
    ScriptSwap(const ScriptSwap&) = delete;
    ScriptSwap& operator=(const ScriptSwap&) = delete;

private:
    CInstance& m_instance;
    std::string m_kept;
};

} // namespace

// The map sorts its keys, so walking it starts at dragOut and ends at rollOver, unlike the panel's
// row order.
EventTable MakeEventTable() {
    EventTable table;
    for (const EventRow& row : kEventRows)
        table[std::string(row.key)];
    return table;
}

// Calls visit(marker, close, end, first) for each handler of the script in order: close at its "}" (or
// where its code ends), end after it, first for the first handler of its event. The text after the last
// handler starts at the returned position.
template <typename Visit> size_t ForEachHandler(std::string_view script, const EventTable& table, Visit visit) {
    // All heads are collected before the first visit, so a visitor may change the table's codes
    // during the walk.
    const std::vector<Marker> markers = FindMarkers(script, table);
    std::map<std::string, bool> loaded;
    size_t pos = 0;
    for (size_t m = 0; m < markers.size(); ++m) {
        const Marker& marker = markers[m];
        if (marker.start < pos)
            continue; // inside the handler before
        // Used only when the handler has no matching brace: the next head then limits how far it
        // may reach.
        const size_t bound = m + 1 < markers.size() ? markers[m + 1].start : script.size();
        size_t close = MatchingBrace(script, marker.bodyStart);
        size_t end; // after the handler
        if (close != std::string_view::npos) {
            end = close + 1;
        } else {
            // In "on(press){a(); on(release){b();}" the press body never closes. No "}" stands
            // before the release head, so press ends there and release is still visited as a
            // handler of its own.
            const std::string_view chunk = script.substr(marker.bodyStart, bound - marker.bodyStart);
            const size_t last = chunk.rfind('}');
            close = last == std::string_view::npos ? bound : marker.bodyStart + last;
            end = last == std::string_view::npos ? bound : close + 1;
        }
        // Tracked per walk and not by looking at the table, so a first handler with empty code
        // still counts as the first.
        const bool first = !loaded[marker.key];
        loaded[marker.key] = true;
        visit(marker, pos, close, end, first);
        pos = end;
    }
    return pos;
}

// An event without a handler in the script keeps the code its entry already had, so start from a
// fresh MakeEventTable to get this script alone. For "a(); on(press){b();} on(press){c();}" the
// press entry becomes "b();" and the kept text is "a();", a line feed, then "on(press){c();}".
void ParseEventScripts(std::string_view script, EventTable& table, KeptScriptText& kept) {
    kept.clear();
    const size_t rest =
        ForEachHandler(script, table, [&](const Marker& marker, size_t before, size_t close, size_t end, bool first) {
            // The text before the handler is kept first, which holds the pieces in script order
            // when the handler itself is kept too.
            Keep(kept, script.substr(before, marker.start - before));
            if (first)
                table[marker.key] = TrimScriptText(script.substr(marker.bodyStart, close - marker.bodyStart));
            else
                Keep(kept, script.substr(marker.start, end - marker.start));
        });
    Keep(kept, script.substr(rest));
}

bool FindEventLine(std::string_view script, int line, const EventTable& table, std::string& key, int& codeLine) {
    // One more than the line feeds before the position; positions past the end are cut to the
    // script's size.
    const auto lineOf = [&](size_t pos) {
        return 1 + int(std::count(script.begin(), script.begin() + std::ptrdiff_t(std::min(pos, script.size())), '\n'));
    };
    bool found = false;
    ForEachHandler(script, table, [&](const Marker& marker, size_t, size_t close, size_t, bool first) {
        // Both end lines count as inside. When two handlers share a line, the earlier one wins,
        // because later visits return at once.
        if (found || !first || line < lineOf(marker.start) || line > lineOf(close))
            return;
        // The code as the panel shows it begins at its first character that is no blank.
        size_t code = marker.bodyStart;
        while (code < close && std::isspace(static_cast<unsigned char>(script[code])))
            ++code;
        key = marker.key;
        codeLine = std::max(1, line - lineOf(code) + 1);
        found = true;
    });
    return found;
}

std::string BuildEventScript(const EventTable& table, const KeptScriptText& kept) {
    std::string script;
    for (const auto& [key, code] : table) {
        const std::string trimmed = TrimScriptText(code);
        // An event whose code is blank is left out, so emptying a code removes its handler from
        // the script.
        if (!trimmed.empty())
            script += "on(" + key + "){" + trimmed + "}\n";
    }
    script += kept;
    return TrimScriptText(script);
}

std::string StopSnippet() {
    return "_root.stop();";
}

std::string GoToSceneSnippet(std::string_view sceneName) {
    return "_root.gotoAndPlay(\"" + EscapeForLiteral(TrimScriptText(sceneName)) + "\");";
}

std::string OpenUrlSnippet(std::string_view url, std::string_view target) {
    const std::string address = TrimScriptText(url);
    const std::string prefix = !address.empty() && ContainsChar(address, '@') ? "mailto:" : "";
    return "_root.getURL(\"" + prefix + EscapeForLiteral(address) + "\", \"" + EscapeForLiteral(target) + "\");";
}

// The key appears once, ahead of the first message; without messages the text is the key alone.
std::string EventErrorsOutputText(std::string_view key, const InfsMgr& messages) {
    std::string text(key);
    for (const CompilationInf& message : messages)
        text += "\t\t" + ScriptStrings::Fill(ScriptStrings::kOutputLine, {std::to_string(message.line)}) + "\t\t" +
                message.description + "\n";
    return text;
}

EditedObject FindEditedObject() {
    EditedObject object;
    object.movie = GetCurrentMovie();
    object.timeline = GetCurrentTimeline();
    if (!object.movie || !object.timeline)
        return {};
    CLayer* layer = nullptr;
    CLayer* effectLayer = nullptr;
    // Each failed step returns an empty object rather than a half-filled one, so a true result
    // means that all five pointers are set.
    if (!GetElementLayers(GetCurrentSelection(), layer, effectLayer) || !layer)
        return {};
    object.layer = layer;
    object.frame = layer->GetFirstFilledFrame();
    CInstance* instance = layer->GetFirstElement();
    if (!object.frame || !instance || instance->m_refs.empty())
        return {};
    object.instance = instance;
    return object;
}

int CheckEventScript(const EditedObject& object, std::string_view key, std::string_view text,
                     const ScriptCheckSettings& settings, InfsMgr& messages) {
    if (!object)
        return 0;
    CScriptCompileUnit unit;
    {
        // The inner block ends the swap as soon as the unit has been filled: the object has its
        // own script back before the syntax check runs, and also when filling throws.
        ScriptSwap swap(*object.instance, "on(" + std::string(key) + "){" + std::string(text) + "}");
        unit.SetObjectScript(object.movie, object.timeline, object.layer, object.frame, object.instance);
    }
    const int codeType = object.instance->FirstKind() == ElementKind::Button ? 2 : 1;
    return CheckUnitSyntax(unit, settings, messages, codeType);
}
