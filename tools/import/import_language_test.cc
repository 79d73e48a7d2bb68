// The language import spells letters by: from the locale, and its rules.
#include "tools/import/import_language.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// Sets the three variables for the life of the object, and puts them back.
class Locale {
  public:
    // Null stands for a variable that is unset and "" for one set to nothing, so that the cases
    // can have both.
    Locale(const char* all, const char* ctype, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_CTYPE", ctype);
        Set("LANG", lang);
    }
    // Tests in one process share the environment, so each variable goes back to what it was, or is
    // unset again if it was not there.
    ~Locale() {
        for (const auto& [name, value] : saved_) {
            if (value.has_value()) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

  private:
    // Saves before it changes. The old value is copied into a string because the text getenv
    // points to may not outlast the setenv or unsetenv below.
    void Set(const std::string& name, const char* value) {
        const char* old = getenv(name.c_str());
        saved_.emplace_back(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
        if (value == nullptr) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value, 1);
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The first variable that is not empty decides alone: with LC_ALL "C" the German in LANG has no
// say, and both results are empty. "fil_PH" gives none since three letters stand before the "_".
TEST(ImportLanguage, TheLocalesLanguage) {
    const struct {
        const char* all;
        const char* ctype;
        const char* lang;
        std::string code;
        std::string source;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de", "LANG"},
        {nullptr, "da_DK.UTF-8", "de_DE.UTF-8", "da", "LC_CTYPE"},
        {"nb_NO", "da_DK.UTF-8", "de_DE.UTF-8", "nb", "LC_ALL"},
        {"", "", "de_AT@euro", "de", "LANG"},
        {"C", nullptr, "de_DE.UTF-8", "", ""},
        {nullptr, "C.UTF-8", "de_DE.UTF-8", "", ""},
        {nullptr, nullptr, "POSIX", "", ""},
        {nullptr, nullptr, "fil_PH.UTF-8", "", ""},
        {nullptr, nullptr, "eo", "eo", "LANG"},
        {nullptr, nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        const Locale locale(c.all, c.ctype, c.lang);
        const ChosenLanguage language = LanguageOfLocale();
        // Streaming a null char pointer is undefined, hence "(none)" for an unset LANG.
        EXPECT_EQ(language.code, c.code) << (c.lang != nullptr ? c.lang : "(none)");
        EXPECT_EQ(language.source, c.source);
    }
}

TEST(ImportLanguage, Codes) {
    EXPECT_EQ(LanguageCode("de"), "de");
    EXPECT_EQ(LanguageCode("DE"), "de");
    // "de_DE" is refused here: cutting off the region is left to LanguageOfLocale.
    for (const char* bad : {"", "d", "deu", "d1", "de_DE"}) EXPECT_EQ(LanguageCode(bad), "") << bad;
    EXPECT_STREQ(ConventionName("de"), "German");
    EXPECT_STREQ(ConventionName("no"), "Danish and Norwegian");
    EXPECT_EQ(ConventionName("en"), nullptr);
}

// The same Ü between M and a full stop is UE, by the capital before it, but before ß it is Ue, by
// the small letter after it. Ä before Ö is AE, so capitals outside ASCII count too.
TEST(ImportLanguage, CapitalsBySurroundings) {
    const struct {
        const char* language;
        char32_t c, before, after;
        std::string spelling;
    } cases[] = {
        {"de", U'\u00e4', 0, 0, "ae"},
        {"de", U'\u00c4', 0, U'r', "Ae"},
        {"de", U'\u00c4', 0, U'R', "AE"},
        {"de", U'\u00dc', U'M', U'.', "UE"},
        {"de", U'\u00dc', U'M', U'\u00df', "Ue"},
        {"de", U'\u00dc', 0, 0, "Ue"},
        {"de", U'\u00c4', 0, U'\u00d6', "AE"},
        {"de", U'\u00df', 0, 0, ""},  // as every language spells it
        {"de", U'\u00e9', 0, 0, ""},
        {"da", U'\u00e5', 0, 0, "aa"},
        {"no", U'\u00d8', U'R', 0, "OE"},
        {"eo", U'\u015c', 0, U'i', "Sx"},
        {"en", U'\u00e4', 0, 0, ""},
        {"", U'\u00e4', 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageSpelling(c.language, c.c, c.before, c.after), c.spelling)
            << c.language << ' ' << static_cast<unsigned>(c.c);
    }
}

TEST(ImportLanguage, ALetterAndItsCombiningMark) {
    EXPECT_EQ(ComposedLetter("de", U'a', 0x0308), U'\u00e4');
    EXPECT_EQ(ComposedLetter("de", U'U', 0x0308), U'\u00dc');
    // German has no rule for ë, so the pair is not composed.
    EXPECT_EQ(ComposedLetter("de", U'e', 0x0308), 0U);
    EXPECT_EQ(ComposedLetter("da", U'A', 0x030A), U'\u00c5');
    EXPECT_EQ(ComposedLetter("eo", U'u', 0x0306), U'\u016d');
    EXPECT_EQ(ComposedLetter("en", U'a', 0x0308), 0U);
}

}  // namespace
