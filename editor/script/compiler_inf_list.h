#pragma once

#include "compiler/compiler_messages.h"
#include "editor/script/script_compile_unit.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

// One row of the compiler information panel: a copy of its message and its three texts (place,
// description, source).
class CCompilerInfRecord {
public:
    enum Column { kLocation = 0, kDescription = 1, kSource = 2, kColumnCount = 3 };

    // unit: the compile unit the message names when the list keeps it, else null; place: the start of the
    // place column as a build recorded it (empty: the unit tells it).
    CCompilerInfRecord(const CompilationInf& message, CScriptCompileUnit* unit, const std::string& place);

    const CompilationInf& GetMessage() const { return m_message; }
    CScriptCompileUnit* GetUnit() const { return m_unit; }
    const std::string& GetText(int column) const { return m_texts.at(static_cast<size_t>(column)); }
    // The row leads to its unit's script rather than to the file it names.
    bool LeadsToUnit() const { return m_unit && !m_message.isIncludedFile(); }

private:
    CompilationInf m_message;
    CScriptCompileUnit* m_unit;
    std::array<std::string, kColumnCount> m_texts;
};

// What the compiler information panel shows, without its window: the rows, the compile units they name
// (owned: removing them deletes their temporary files), the error and warning counts and the summary line.
class CCompilerInfList {
public:
    using ShownColumns = std::array<bool, CCompilerInfRecord::kColumnCount>;

    // A row per message, counted as a warning (kind 1) or an error; rows and counts add up until Clear, and
    // the summary tells the counts. The unit the messages name is handed over with them and kept while rows
    // name it (a check can fail with no message, or with a first message that names no unit, so the first
    // message is no way to find it). A build's report (CBuildMessages) brings its own unit and the place it
    // recorded. Returns the number of rows added.
    int ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit = nullptr);
    // Counts 0, no rows, no units, an empty summary.
    void Clear();
    // Every row and every kept unit removed; the counts and the summary stay.
    void RemoveAllMessages();

    size_t GetRowCount() const { return m_rows.size(); }
    const CCompilerInfRecord& GetRow(size_t row) const { return m_rows.at(row); }
    int GetErrorCount() const { return m_errors; }
    int GetWarningCount() const { return m_warnings; }
    const std::string& GetSummary() const { return m_summary; }
    size_t GetUnitCount() const { return m_units.size(); }

    // Shows where the row's message points: its unit's script through the unit's Activate with the frame
    // (the one kept when the check or build began; null when it is gone) and the line, or else the
    // message's file opened at the line. Nothing for a row that does not exist.
    void GoToMessage(size_t row, wxWindow* frame) const;

    // The rows as text: the shown columns of each, tab-separated, one line per row.
    std::string CopyText(const std::vector<size_t>& rows, const ShownColumns& shown) const;

private:
    CScriptCompileUnit* KeptUnit(const void* location) const;

    int m_errors = 0;
    int m_warnings = 0;
    std::string m_summary;
    std::vector<CCompilerInfRecord> m_rows;
    std::vector<std::unique_ptr<CScriptCompileUnit>> m_units;
};
