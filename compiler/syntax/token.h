#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scriptloom {

enum class Tok : unsigned char {
    End,   // end of the script
    Error, // a lexical error; value holds the message
    Identifier,
    Number,
    String,
    SlashPath, // "/:x", "../clip:y", read where a value may start
    Directive, // "#include": value holds the word after '#'

    // Punctuation
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Semicolon,
    Comma,
    Dot,
    Colon,
    Question,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    PlusPlus,
    MinusMinus,
    Shl,
    Shr,
    UShr,
    Amp,
    Pipe,
    Caret,
    Tilde,
    Bang,
    AmpAmp,
    PipePipe,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    EqualEqual,
    NotEqual,
    StrictEqual,
    StrictNotEqual,
    Assign,
    PlusAssign,
    MinusAssign,
    StarAssign,
    SlashAssign,
    PercentAssign,
    ShlAssign,
    ShrAssign,
    UShrAssign,
    AmpAssign,
    PipeAssign,
    CaretAssign,

    // Reserved words
    KwBreak,
    KwCase,
    KwCatch,
    KwClass,
    KwContinue,
    KwDefault,
    KwDelete,
    KwDo,
    KwElse,
    KwExtends,
    KwFalse,
    KwFinally,
    KwFor,
    KwFunction,
    KwIf,
    KwImplements,
    KwImport,
    KwIn,
    KwInstanceOf,
    KwInterface,
    KwNew,
    KwNull,
    KwReturn,
    KwSuper,
    KwSwitch,
    KwThis,
    KwThrow,
    KwTrue,
    KwTry,
    KwTypeof,
    KwUndefined,
    KwVar,
    KwVoid,
    KwWhile,
    KwWith,
    // The Flash 4 word operators
    KwAdd,
    KwAnd,
    KwOr,
    KwNot,
    KwEq,
    KwNe,
    KwLt,
    KwGt,
    KwLe,
    KwGe,
};

// Words such as get, set, static, public, private, dynamic, intrinsic, on, onClipEvent, tellTarget and
// ifFrameLoaded are identifiers that the parser recognises where they have a meaning.
struct Token {
    Tok kind = Tok::End;
    bool newlineBefore = false; // a line break lies between the previous token and this one
    int line = 1;
    int column = 1;
    int endColumn = 1; // the column just after the token (tokens never span lines)
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::string value; // identifier or directive name, decoded string, slash path, error message
    double number = 0;
};

bool IsKeyword(Tok t);
// The spelling of a punctuation token or reserved word ("(", "while"); empty for the others.
std::string_view Spelling(Tok t);

} // namespace scriptloom
