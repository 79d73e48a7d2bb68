// The ASCII form of a character that is not ASCII, for vesk-data import.
//
// Typographic punctuation has a fixed form: curly quotes, guillemets and
// primes become ' or ", hyphens, en dashes and the minus sign "-", em dashes
// and the horizontal bar "--", the ellipsis "...", the no-break space, the
// other spaces of fixed width and the line and paragraph separators (which
// end a line, and lines are joined with a blank) one blank, the fullwidth
// forms their ASCII
// character; the soft hyphen, the zero-width space and the byte order mark
// become nothing. Every other character is transliterated by the C
// library (iconv's //TRANSLIT) in the C.UTF-8 locale, whatever the user's
// locale is (the builtin C locale where C.UTF-8 is not installed): "é" becomes
// "e", "ß" "ss", "™" "(TM)". Where it cannot (most letters of other scripts,
// "¿", "°"), the character has no ASCII form.
//
// A form holds printable ASCII only (blank to '~'), and may be empty. The same
// character always gets the same form within a process; forms are worked out
// once and kept.
#pragma once

#include <string_view>

enum class AsciiKind {
    Punctuation,     // a typographic sign, given its usual ASCII form
    Transliterated,  // a letter or symbol, as the C library spells it in ASCII
    None,            // no ASCII form
};

struct AsciiForm {
    AsciiKind kind;
    std::string_view text;  // empty for None; valid for the whole process
};

// `character` is a code point of U+00A0 or above (not ASCII, not a control).
AsciiForm AsciiFormOf(char32_t character);
