#include "store/fragment_table.h"

#include <string_view>

namespace {

// A fragment slot: its maximum is its length.
constexpr ShortText F(std::string_view letters) {
    return ShortText(letters, static_cast<int>(letters.size()));
}

constinit const ShortText NoFragment(1);

}  // namespace

constinit const ShortText FourCharacterFragments[6] = {
    F(" and"), F(" is "), F(" of "), F(" you"), F("ing "), F("the "),
};

constinit const ShortText ThreeCharacterFragments[48] = {
    F(" a "), F(" an"), F(" be"), F(" ha"), F(" in"), F(" is"),  // 0x86
    F(" it"), F(" ma"), F(" no"), F(" of"), F(" on"), F(" th"),  // 0x8C
    F(" to"), F(" wh"), F(" wi"), F("The"), F("and"), F("e a"),  // 0x92
    F("e i"), F("e t"), F("er "), F("es "), F("hat"), F("her"),  // 0x98
    F("hin"), F("in "), F("ing"), F("is "), F("ll "), F("n t"),  // 0x9E
    F("nd "), F("ng "), F("not"), F("of "), F("re "), F("s a"),  // 0xA4
    F("s t"), F("st "), F("t i"), F("t t"), F("tha"), F("the"),  // 0xAA
    F("thi"), F("to "), F("ut "), F("ve "), F("ver"), F("you"),  // 0xB0
};

constinit const ShortText TwoCharacterFragments[73] = {
    F(" a"), F(" b"), F(" c"), F(" d"), F(" e"), F(" f"),  // 0xB6
    F(" g"), F(" h"), F(" i"), F(" l"), F(" m"), F(" n"),  // 0xBC
    F(" o"), F(" p"), F(" s"), F(" t"), F(" w"), F(", "),  // 0xC2
    F("a "), F("al"), F("an"), F("ar"), F("as"), F("at"),  // 0xC8
    F("be"), F("d "), F("e "), F("ea"), F("ed"), F("en"),  // 0xCE
    F("er"), F("es"), F("f "), F("g "), F("ha"), F("he"),  // 0xD4
    F("hi"), F("ho"), F("in"), F("is"), F("it"), F("l "),  // 0xDA
    F("le"), F("li"), F("ll"), F("ma"), F("me"), F("n "),  // 0xE0
    F("nd"), F("ne"), F("ng"), F("no"), F("nt"), F("o "),  // 0xE6
    F("of"), F("on"), F("or"), F("ot"), F("ou"), F("r "),  // 0xEC
    F("re"), F("s "), F("se"), F("st"), F("t "), F("te"),  // 0xF2
    F("th"), F("ti"), F("to"), F("ut"), F("ve"), F("wh"),  // 0xF8
    F("y "),                                               // 0xFE
};

const ShortText& Fragment(std::uint8_t code) {
    if (code >= FirstTwoCharacterCode && code <= LastFragmentCode) {
        return TwoCharacterFragments[code - FirstTwoCharacterCode];
    }
    if (code >= FirstThreeCharacterCode && code < FirstTwoCharacterCode) {
        return ThreeCharacterFragments[code - FirstThreeCharacterCode];
    }
    if (code >= FirstFragmentCode && code < FirstThreeCharacterCode) {
        return FourCharacterFragments[code - FirstFragmentCode];
    }
    return NoFragment;
}
