#pragma once

#include <string>
#include <string_view>

// Small routines on ActionScript text that the script editor, the script view and auto-format share.

// True when the character occurs in the text.
bool ContainsChar(std::string_view text, char c);
// True when the text holds an operator or bracket character: ! " & ' ( ) * + , - / : ; < = > ? ^ | ~.
bool HasOperatorChar(std::string_view text);

// The first "//" outside quoted runs and /* */ comments: true with start at its offset and, when asked
// for, lineEnd at the offset of the next line feed (-1 when none). An unterminated "/*" comments out the
// rest, so nothing after it is found.
bool FindLineComment(std::string_view text, int& start, int* lineEnd = nullptr);
// The first "/*" outside quoted runs and // comments that has a closing "*/": true with start at "/*" and
// end at "*/"; otherwise false with both -1.
bool FindBlockComment(std::string_view text, int& start, int& end);
// Deletes the markers of every comment ("//", "/*" and "*/"), leaving their texts in place; how many
// comments it opened. A comment that lies inside an earlier line comment is part of it.
int RemoveCommentMarkers(std::string& text);

// The member list of the script editor: the characters that close it, "~"-separated (the ten digits,
// then the punctuation that cannot be part of a member name).
const std::string& AutoCompleteCloseTags();
// The letters and digits right before the column (0-based, in bytes) of the line: the word the member
// list starts from.
std::string WordBeforeColumn(std::string_view line, int column);
// What find and replace start with, from the selected text: the text before the first line break, tabs
// as four blanks.
std::string FindTextFromSelection(std::string_view selection);

// The text without white space at either end.
std::string TrimScriptText(std::string_view text);
