#include "tools/import/import_ascii.h"

#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "tools/collection/collection_text.h"
#include "tools/import/import_encoding.h"

namespace {

// The fixed form of a typographic sign; false for any other character.
bool PunctuationForm(char32_t c, std::string& form) {
    if (c >= 0xFF01 && c <= 0xFF5E) {  // fullwidth forms of '!' to '~'
        form = static_cast<char>(c - 0xFF01 + '!');
        return true;
    }
    // Spaces of fixed width, and the line and paragraph separators, which
    // end a line as import joins lines: with a blank.
    if ((c >= 0x2000 && c <= 0x200A) || c == 0x00A0 || c == 0x202F || c == 0x205F || c == 0x3000 ||
        c == 0x2028 || c == 0x2029) {
        form = " ";
        return true;
    }
    switch (c) {
        case 0x00AD:  // soft hyphen
        case 0x200B:  // zero-width space
        case 0xFEFF:  // byte order mark, zero-width no-break space
            form = "";
            return true;
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0x2012:  // figure dash
        case 0x2013:  // en dash
        case 0x2212:  // minus sign
            form = "-";
            return true;
        case 0x2014:  // em dash
        case 0x2015:  // horizontal bar
            form = "--";
            return true;
        case 0x2026:
            form = "...";
            return true;
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x201B:
        case 0x2032:  // prime
        case 0x2035:  // reversed prime
        case 0x2039:
        case 0x203A:
            form = "'";
            return true;
        case 0x00AB:
        case 0x00BB:
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x201F:
        case 0x2033:  // double prime
        case 0x2036:  // reversed double prime
            form = "\"";
            return true;
        default:
            return false;
    }
}

bool AllPrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return PrintableAscii(c); });
}

// Where the C library keeps the C.UTF-8 locale's character tables.
constexpr const char* InstalledUtf8Locale = "/usr/lib/locale/C.utf8/LC_CTYPE";

// iconv's transliteration to ASCII, in a fixed locale: the tables it uses are
// those of the locale current in the calling thread.
class Transliterator {
  public:
    // Both conversions are built into the C library, so only memory can
    // make iconv_open fail. The C.UTF-8 locale is a file: where it is
    // installed and cannot be loaded, memory ran out too (the library says
    // only that it found none), and the C locale, which spells no accented
    // letter, would leave out every entry that has one.
    Transliterator()
        : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)),
          converter_(iconv_open("ASCII//TRANSLIT", "UCS-4LE")) {
        if (!Opened()) RanOutOfMemory();
        if (locale_ != nullptr) return;
        struct stat installed {};
        if (stat(InstalledUtf8Locale, &installed) == 0) RanOutOfMemory();
        locale_ = newlocale(LC_CTYPE_MASK, "C", nullptr);
        if (locale_ == nullptr) RanOutOfMemory();
    }
    ~Transliterator() {
        if (Opened()) iconv_close(converter_);
        if (locale_ != nullptr) freelocale(locale_);
    }
    Transliterator(const Transliterator&) = delete;
    Transliterator& operator=(const Transliterator&) = delete;

    // The ASCII spelling of `c`, or false where there is none.
    bool Spell(char32_t c, std::string& form) {
        if (!Opened() || locale_ == nullptr) return false;
        char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                      static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 24 & 0xFF)};
        char out[64];
        char* in_at = in;
        char* out_at = out;
        std::size_t in_left = sizeof in;
        std::size_t out_left = sizeof out;
        const locale_t previous = uselocale(locale_);
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        const std::size_t result = iconv(converter_, &in_at, &in_left, &out_at, &out_left);
        uselocale(previous);
        if (result == static_cast<std::size_t>(-1) || in_left != 0) return false;
        form.assign(out, static_cast<std::size_t>(out_at - out));
        // The library writes '?' for a character it cannot spell, so a lone '?'
        // counts as no form (the fullwidth question mark never gets here).
        return form != "?" && AllPrintableAscii(form);
    }

  private:
    bool Opened() const { return IconvOpened(converter_); }

    locale_t locale_;
    iconv_t converter_;
};

}  // namespace

AsciiForm AsciiFormOf(char32_t character) {
    struct Known {
        AsciiKind kind;
        std::string text;
    };
    static std::unordered_map<char32_t, Known> known;
    static Transliterator transliterator;
    const auto found = known.find(character);
    if (found != known.end()) return {found->second.kind, found->second.text};
    Known form{AsciiKind::Punctuation, {}};
    if (!PunctuationForm(character, form.text)) {
        form.kind = transliterator.Spell(character, form.text) ? AsciiKind::Transliterated
                                                               : AsciiKind::None;
        if (form.kind == AsciiKind::None) form.text.clear();
    }
    const Known& kept = known.emplace(character, std::move(form)).first->second;
    return {kept.kind, kept.text};
}
