/*
 * Serves reads from a parsed copy of the file that is reused while the file's stamp stays the
 * same. Getters go through Current, which checks the stamp on each call. Changes by key or section
 * hold g_writeMutex while they copy the current document, edit the copy and Save it. Current and
 * Save lock m_mutex themselves, so neither may be called with it held.
 */
#include "platform/ini_file.h"

#include "platform/file_io.h"

#include <sys/stat.h>

namespace quarnel {

namespace {

// Writes to every INI file of the process are read-modify-write steps; one lock keeps two objects on
// the same file from losing each other's change.
std::mutex g_writeMutex;

} // namespace

IniFile::IniFile(std::filesystem::path path) : m_path(std::move(path)) {}

IniFile::Stamp IniFile::CurrentStamp() const {
    Stamp stamp;
    struct stat st {};
    // A missing path and one that is not a regular file both give the default stamp, so they
    // compare equal.
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    return stamp;
}

std::shared_ptr<const IniDocument> IniFile::Current() const {
    std::lock_guard lock(m_mutex);
    // Taken before the read: if the file changes in between, the stored stamp is the older one and
    // the next call reads again.
    Stamp stamp = CurrentStamp();
    if (!m_document || !(stamp == m_stamp)) {
        // A new document replaces the old one, because callers may still hold the old pointer.
        auto doc = std::make_shared<IniDocument>();
        if (stamp.exists) {
            try {
                *doc = IniDocument::Parse(ReadWholeFile(m_path));
            } catch (const FileError&) {
                // Unreadable reads as empty, as the profile functions do: every key gives its default.
            }
        }
        m_document = std::move(doc);
        // Stored after a failed read too, so the empty document stays until the stamp changes.
        m_stamp = stamp;
    }
    return m_document;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    return Current()->GetString(section, key, def);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int def) const {
    return Current()->GetInt(section, key, def);
}

double IniFile::GetDouble(std::string_view section, std::string_view key, double def) const {
    return Current()->GetDouble(section, key, def);
}

bool IniFile::HasSection(std::string_view section) const {
    return Current()->HasSection(section);
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return Current()->HasKey(section, key);
}

std::vector<std::string> IniFile::Sections() const {
    return Current()->Sections();
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    return Current()->Keys(section);
}

IniDocument IniFile::Load() const {
    return *Current();
}

void IniFile::Save(const IniDocument& document) {
    std::lock_guard lock(m_mutex);
    // If this throws, the cached document and stamp stay as they were.
    WriteFileAtomically(m_path, document.Text());
    m_document = std::make_shared<const IniDocument>(document);
    // Taken after the write, so the next read does not parse our own change again.
    m_stamp = CurrentStamp();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(g_writeMutex);
    IniDocument doc = *Current();
    doc.SetString(section, key, value);
    Save(doc);
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
    std::lock_guard lock(g_writeMutex);
    IniDocument doc = *Current();
    // Nothing removed means no save, so the file is neither rewritten nor created.
    if (!doc.RemoveKey(section, key))
        return false;
    Save(doc);
    return true;
}

bool IniFile::RemoveSection(std::string_view section) {
    std::lock_guard lock(g_writeMutex);
    IniDocument doc = *Current();
    if (!doc.RemoveSection(section))
        return false;
    Save(doc);
    return true;
}

} // namespace quarnel
