// Spelling letters in ASCII as the readers of a language do, for vesk-data
// import.
//
// A language is named by its ISO 639-1 code ("de"). Where its readers have a
// settled way of writing their own letters in ASCII, that way is used:
// - German (de): ä ae, ö oe, ü ue (ß becomes ss in any language);
// - Danish and Norwegian (da, no, nb, nn): æ ae, ø oe, å aa;
// - Esperanto (eo): ĉ cx, ĝ gx, ĥ hx, ĵ jx, ŝ sx, ŭ ux.
// A capital is spelt with a capital first (Ä Ae); all in capitals (AE) when
// the letter after it is a capital, or when no letter follows and the one
// before is a capital ("ÄRGER" AERGER, "MÜ." MUE.). A letter written as its
// base letter and a combining mark (a and U+0308) is spelt as the one
// character. Every other character, and every character of a language
// without such rules (English, French, Swedish, Dutch, whose ij is ij in any
// language, ...), takes the C library's ASCII form (tools/import/import_ascii.h).
#pragma once

#include <string>
#include <string_view>

// Where the language came from, for the report.
struct ChosenLanguage {
    std::string code;    // two lower-case letters; empty for none
    std::string source;  // "--language", "LC_ALL", "LC_CTYPE" or "LANG"; empty for none
};

// The language of the locale: of the first of LC_ALL, LC_CTYPE and LANG that
// is set and not empty, the letters before "_", "." or "@" when they are two
// ("de_DE.UTF-8": de). None for "C", "POSIX", "C.UTF-8" and the like.
ChosenLanguage LanguageOfLocale();

// The code named by `text` (two ASCII letters, in either case), or empty when
// it names none.
std::string LanguageCode(std::string_view text);

// "German" and the like for a language with rules of its own; nullptr for
// any other.
const char* ConventionName(std::string_view code);

// The spelling of `c` by the rules of `code`, with `before` and `after` the
// characters around it (0 at either end of the line); empty where the
// language has no rule for it.
std::string LanguageSpelling(std::string_view code, char32_t c, char32_t before, char32_t after);

// The one character that `base` and the combining `mark` after it write, when
// the language has a rule for that character; 0 otherwise.
char32_t ComposedLetter(std::string_view code, char32_t base, char32_t mark);
