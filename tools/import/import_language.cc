/*
 * Spells the special letters of a few languages in ASCII and joins a base letter and a combining
 * mark into one letter, both from the same constant tables. A language is named by a two-letter
 * code in small letters, taken from the locale's variables or from given text. Codes are compared
 * exactly, so text in capitals has to pass through LanguageCode before the other functions can
 * match it. A code without a convention yields an empty string, null or 0.
 */
#include "tools/import/import_language.h"

#include <array>
#include <cstdlib>
#include <span>

namespace {

// One letter of a convention: its small and capital forms, the base letter
// and combining mark that also write it, and its spelling in small letters
// (two of them; the capital is spelt with the first one in capitals).
struct LetterRule {
    char32_t small;
    char32_t capital;
    char base;  // small; the capital's base is its capital
    char32_t mark;
    const char* spelling;
};

constexpr char32_t Diaeresis = 0x0308;
constexpr char32_t RingAbove = 0x030A;
constexpr char32_t Circumflex = 0x0302;
constexpr char32_t Breve = 0x0306;

constexpr std::array<LetterRule, 3> German = {{
    {U'\u00e4', U'\u00c4', 'a', Diaeresis, "ae"},
    {U'\u00f6', U'\u00d6', 'o', Diaeresis, "oe"},
    {U'\u00fc', U'\u00dc', 'u', Diaeresis, "ue"},
}};

// Ø has no decomposition: its mark is none.
constexpr std::array<LetterRule, 3> DanishNorwegian = {{
    {U'\u00e6', U'\u00c6', 0, 0, "ae"},
    {U'\u00f8', U'\u00d8', 0, 0, "oe"},
    {U'\u00e5', U'\u00c5', 'a', RingAbove, "aa"},
}};

constexpr std::array<LetterRule, 6> Esperanto = {{
    {U'\u0109', U'\u0108', 'c', Circumflex, "cx"},
    {U'\u011d', U'\u011c', 'g', Circumflex, "gx"},
    {U'\u0125', U'\u0124', 'h', Circumflex, "hx"},
    {U'\u0135', U'\u0134', 'j', Circumflex, "jx"},
    {U'\u015d', U'\u015c', 's', Circumflex, "sx"},
    {U'\u016d', U'\u016c', 'u', Breve, "ux"},
}};

// Unused places in codes are null, which ConventionOf skips. The rules are a view of the static
// arrays above, not a copy.
struct Convention {
    const char* codes[4];
    const char* name;
    std::span<const LetterRule> rules;
};

const std::array<Convention, 3> Conventions = {{
    {{"de"}, "German", German},
    {{"da", "no", "nb", "nn"}, "Danish and Norwegian", DanishNorwegian},
    {{"eo"}, "Esperanto", Esperanto},
}};

const Convention* ConventionOf(std::string_view code) {
    for (const Convention& convention : Conventions) {
        for (const char* known : convention.codes) {
            if (known != nullptr && code == known) return &convention;
        }
    }
    return nullptr;
}

bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char AsciiCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Capitals and small letters of Latin-1, and those of the conventions.
bool Capital(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    // 0xD7 is the multiplication sign, which sits among the capitals of Latin-1. The return here
    // leaves only letters beyond Latin-1, such as those of Esperanto, to the search below.
    if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
    for (const Convention& convention : Conventions) {
        for (const LetterRule& rule : convention.rules) {
            if (c == rule.capital) return true;
        }
    }
    return false;
}

bool Letter(char32_t c) {
    if (c < 0x80) return AsciiLetter(static_cast<char>(c));
    // Leaves out the multiplication and division signs.
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
    return c >= 0x100 && c <= 0x24F;  // Latin Extended-A and -B
}

// Takes the language from a locale's name: "de_DE.UTF-8" gives "de". "C" and "POSIX" give nothing,
// as their leading runs of letters are one and five long.
std::string CodeFrom(std::string_view value) {
    std::size_t letters = 0;
    while (letters < value.size() && AsciiLetter(value[letters])) ++letters;
    if (letters != 2) return {};
    if (letters < value.size() && value[letters] != '_' && value[letters] != '.' &&
        value[letters] != '@') {
        return {};
    }
    return LanguageCode(value.substr(0, 2));
}

}  // namespace

ChosenLanguage LanguageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        std::string code = CodeFrom(value);
        // The first variable that is set and not empty decides, even when it names no language:
        // with LC_ALL=C, a LANG of de_DE is not consulted.
        if (code.empty()) return {};
        return {std::move(code), variable};
    }
    return {};
}

// Takes exactly two ASCII letters, so "DE" gives "de" while "deu" and "d1" give an empty string.
std::string LanguageCode(std::string_view text) {
    if (text.size() != 2 || !AsciiLetter(text[0]) || !AsciiLetter(text[1])) return {};
    std::string code(text);
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return code;
}

const char* ConventionName(std::string_view code) {
    const Convention* convention = ConventionOf(code);
    return convention == nullptr ? nullptr : convention->name;
}

// The neighbours matter only for a capital, to tell a word in capitals from one that merely starts
// with a capital. A neighbour of 0 counts as no letter. An empty result means that the convention
// has no spelling for c.
std::string LanguageSpelling(std::string_view code, char32_t c, char32_t before, char32_t after) {
    const Convention* convention = ConventionOf(code);
    if (convention == nullptr) return {};
    for (const LetterRule& rule : convention->rules) {
        if (c == rule.small) return rule.spelling;
        if (c != rule.capital) continue;
        std::string spelling = rule.spelling;
        spelling[0] = AsciiCapital(spelling[0]);
        // The next letter decides if there is one: Ä becomes "AE" in "ÄRGER" but "Ae" in "Ärger".
        // At the end of a word the letter before decides, so "MENÜ" ends in "UE"; a capital
        // standing alone gets "Ae".
        if (Capital(after) || (!Letter(after) && Capital(before))) {
            spelling[1] = AsciiCapital(spelling[1]);
        }
        return spelling;
    }
    return {};
}

// Under "de", 'a' with U+0308 gives ä and 'A' gives Ä; a pair that the convention does not have
// gives 0.
char32_t ComposedLetter(std::string_view code, char32_t base, char32_t mark) {
    const Convention* convention = ConventionOf(code);
    // Bases beyond ASCII are turned away before the casts to char below, which could cut them down
    // to a matching letter: 0x161 would become 0x61, 'a'.
    if (convention == nullptr || base >= 0x80) return 0;
    for (const LetterRule& rule : convention->rules) {
        // A rule without a base has mark 0 as well, so it must be passed over, or a base and mark
        // of 0 would match it.
        if (rule.base == 0 || rule.mark != mark) continue;
        if (static_cast<char>(base) == rule.base) return rule.small;
        if (static_cast<char>(base) == AsciiCapital(rule.base)) return rule.capital;
    }
    return 0;
}
