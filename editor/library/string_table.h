#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// The editor's texts by string id, one table per module (the shell, the panel controls, ...). Each module
// answers its own ids only; a look-up without a module asks every module in turn.
struct StringModule {
    const char* name;
    std::string_view (*lookup)(int id); // empty for an id the module does not hold
};

// The shell's texts, the panel controls' texts, the timeline panels' texts and the library pane's texts.
extern const StringModule kShellStringModule;
extern const StringModule kControlStringModule;
extern const StringModule kPanelStringModule;
extern const StringModule kLibraryStringModule;

// The entry of that id (in that module only, or in the first module that holds it); empty when none has it.
std::string LoadResourceString(int id, const StringModule* module = nullptr);

// One argument of a formatted text: a number or a text.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text };
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T value) : m_kind(Kind::Integer), m_integer(static_cast<long long>(value)) {}
    FormatArg(double value) : m_kind(Kind::Real), m_real(value) {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}

    Kind GetKind() const { return m_kind; }
    long long Integer() const;
    double Real() const;
    std::string Text() const;

private:
    Kind m_kind;
    long long m_integer = 0;
    double m_real = 0;
    std::string_view m_text;
};

// The format with its placeholders filled in order: %d and %i an integer, %u unsigned, %x and %X hex,
// %s a text, %f a real (with an optional precision, %.2f), %% a percent sign. An argument of another kind
// is written in its own form (a text for %d is written as it is, a number for %s in decimals), a missing
// one as nothing, so a table text never reads memory it was not given.
std::string FormatTableText(std::string_view format, std::initializer_list<FormatArg> args);

// The entry of that id used as the format of the arguments; empty when no module holds the id.
template <typename... Args> std::string LoadAndFormatString(int id, const Args&... args) {
    const std::string format = LoadResourceString(id);
    return format.empty() ? std::string() : FormatTableText(format, {FormatArg(args)...});
}
