#pragma once

// Filling a table text's placeholders, apart from the string table so that the panel control kit (linked by
// plug-ins too) formats its own texts without the editor's tables.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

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
