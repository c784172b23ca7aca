/*
 * Two scope guards for tests: one makes a uniquely named folder and deletes it with its contents,
 * the other changes an environment variable and restores its former state. Both undo their work in
 * the destructor, so a test that leaves early through an ASSERT is cleaned up too.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

// A fresh folder for one test, removed afterwards.
class TempFolderForTest {
public:
    TempFolderForTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-test-XXXXXX").string();
        // mkdtemp fills in the six X characters in place and so needs a writable buffer.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolderForTest() {
        // The error_code overload reports failure without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
