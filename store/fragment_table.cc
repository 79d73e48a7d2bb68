/*
 * Turns a one-byte code into the letters it stands for, without copying them. Fragment picks one
 * of three constant arrays by the code's range and returns a view straight into it, so the view
 * stays valid for the whole run. The order of the slots is the coding itself: moving an entry
 * changes what already stored text expands to.
 */
#include "store/fragment_table.h"

constinit const char FourCharacterFragments[6][5] = {
    " and", " is ", " of ", " you", "ing ", "the ",
};

constinit const char ThreeCharacterFragments[48][4] = {
    " a ", " an", " be", " ha", " in", " is",  // 0x86
    " it", " ma", " no", " of", " on", " th",  // 0x8C
    " to", " wh", " wi", "The", "and", "e a",  // 0x92
    "e i", "e t", "er ", "es ", "hat", "her",  // 0x98
    "hin", "in ", "ing", "is ", "ll ", "n t",  // 0x9E
    "nd ", "ng ", "not", "of ", "re ", "s a",  // 0xA4
    "s t", "st ", "t i", "t t", "tha", "the",  // 0xAA
    "thi", "to ", "ut ", "ve ", "ver", "you",  // 0xB0
};

constinit const char TwoCharacterFragments[73][3] = {
    " a", " b", " c", " d", " e", " f",  // 0xB6
    " g", " h", " i", " l", " m", " n",  // 0xBC
    " o", " p", " s", " t", " w", ", ",  // 0xC2
    "a ", "al", "an", "ar", "as", "at",  // 0xC8
    "be", "d ", "e ", "ea", "ed", "en",  // 0xCE
    "er", "es", "f ", "g ", "ha", "he",  // 0xD4
    "hi", "ho", "in", "is", "it", "l ",  // 0xDA
    "le", "li", "ll", "ma", "me", "n ",  // 0xE0
    "nd", "ne", "ng", "no", "nt", "o ",  // 0xE6
    "of", "on", "or", "ot", "ou", "r ",  // 0xEC
    "re", "s ", "se", "st", "t ", "te",  // 0xF2
    "th", "ti", "to", "ut", "ve", "wh",  // 0xF8
    "y ",                                // 0xFE
};

std::string_view Fragment(std::uint8_t code) {
    if (code >= FirstTwoCharacterCode && code <= LastFragmentCode) {
        return {TwoCharacterFragments[code - FirstTwoCharacterCode], 2};
    }
    // The distance from the range's first code is the slot: 0x88 - 0x86 = 2 gives " be". The
    // explicit length keeps the closing NUL out of the view.
    if (code >= FirstThreeCharacterCode && code < FirstTwoCharacterCode) {
        return {ThreeCharacterFragments[code - FirstThreeCharacterCode], 3};
    }
    if (code >= FirstFragmentCode && code < FirstThreeCharacterCode) {
        return {FourCharacterFragments[code - FirstFragmentCode], 4};
    }
    return {};
}
