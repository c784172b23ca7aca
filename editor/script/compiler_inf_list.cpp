/*
 * Gathers compiler messages as display rows and finds the way from a row back to its script. A
 * batch of messages arrives with the compile unit they point at; the list takes that unit over,
 * and rows hold plain pointers into the kept units. Navigation and copying then work from the rows
 * alone. Rows and units therefore have to be dropped together, while the counts run on separately.
 */
#include "editor/script/compiler_inf_list.h"

#include "editor/script/build_messages.h"
#include "editor/script/script_strings.h"
#include "editor/script/script_windows.h"

#include <algorithm>

// LeadsToUnit reads the message and the unit, so both are set in the initializer list before the
// texts are built. It also guarantees a unit in the first branch, where an empty place falls back
// on the unit's own location text.
CCompilerInfRecord::CCompilerInfRecord(const CompilationInf& message, CScriptCompileUnit* unit,
                                       const std::string& place)
    : m_message(message), m_unit(unit) {
    const std::string line = std::to_string(message.line);
    if (LeadsToUnit())
        m_texts[kLocation] =
            (place.empty() ? unit->GetLocationText() : place) + ScriptStrings::Fill(ScriptStrings::kLinePlace, {line});
    else
        m_texts[kLocation] = ScriptStrings::Fill(ScriptStrings::kFileLinePlace, {message.file, line});
    m_texts[kDescription] = ScriptStrings::Fill(
        message.kind == CompilationInf::KIND_WARNING ? ScriptStrings::kWarningText : ScriptStrings::kErrorText,
        {message.description});
    m_texts[kSource] = message.source;
}

int CCompilerInfList::ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit) {
    std::string place;
    if (auto* report = dynamic_cast<CBuildMessages*>(&messages)) {
        // A unit passed by the caller wins over the report's; the place comes from the report
        // either way.
        if (!unit)
            unit = std::move(report->m_unit);
        place = report->m_placeText;
    }
    int added = 0;
    if (!messages.IsEmpty()) {
        // A unit that no row names would only keep its file: it goes with the call.
        if (unit)
            m_units.push_back(std::move(unit));
        for (const CompilationInf& message : messages) {
            // The unit has to be in m_units by now, since KeptUnit searches there. Later growth of
            // that vector moves only the owning pointers, so the row's pointer stays valid.
            m_rows.emplace_back(message, KeptUnit(message.location), place);
            ++(message.kind == CompilationInf::KIND_WARNING ? m_warnings : m_errors);
            ++added;
        }
    }
    // Totals since the last Clear, not this batch: two errors followed by a batch of one warning
    // give 2 and 1.
    m_summary =
        ScriptStrings::Fill(ScriptStrings::kCompilerSummary, {std::to_string(m_errors), std::to_string(m_warnings)});
    return added;
}

void CCompilerInfList::Clear() {
    m_errors = 0;
    m_warnings = 0;
    RemoveAllMessages();
    m_summary.clear();
}

void CCompilerInfList::RemoveAllMessages() {
    m_rows.clear();
    m_units.clear();
}

// The location is only compared as an address, never read through. One that matches no kept unit
// gives null, and the row then leads to the message's file.
CScriptCompileUnit* CCompilerInfList::KeptUnit(const void* location) const {
    if (!location)
        return nullptr;
    auto it = std::find_if(m_units.begin(), m_units.end(), [&](const auto& unit) { return unit.get() == location; });
    return it == m_units.end() ? nullptr : it->get();
}

void CCompilerInfList::GoToMessage(size_t row, wxWindow* frame) const {
    if (row >= m_rows.size())
        return;
    const CCompilerInfRecord& record = m_rows[row];
    const CompilationInf& message = record.GetMessage();
    if (record.LeadsToUnit()) {
        record.GetUnit()->Activate(frame, message.line);
        return;
    }
    if (IScriptWindows* windows = GetScriptWindows(); windows && !message.file.empty())
        windows->OpenFileAtLine(message.file, message.line, 0);
}

std::string CCompilerInfList::CopyText(const std::vector<size_t>& rows, const ShownColumns& shown) const {
    std::string text;
    for (size_t row : rows) {
        if (row >= m_rows.size())
            continue;
        bool first = true;
        // Tabs stand between shown columns only: with the description hidden, a row reads place,
        // tab, source.
        for (int column = 0; column < CCompilerInfRecord::kColumnCount; ++column) {
            if (!shown[static_cast<size_t>(column)])
                continue;
            if (!first)
                text += '\t';
            text += m_rows[row].GetText(column);
            first = false;
        }
        text += '\n';
    }
    return text;
}
