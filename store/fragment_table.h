// FragmentTable: the 127 letter groups that the one-byte codes 0x80 to 0xFE of
// a stored text stand for.
//
// The table is three constant arrays, one per fragment length, each in code
// order; every slot is a ShortText whose maximum equals its fragment's length.
// The range a code lies in picks the array, its distance from the range's first
// code picks the slot:
//   0x80..0x85  FourCharacterFragments   6 entries
//   0x86..0xB5  ThreeCharacterFragments  48 entries
//   0xB6..0xFE  TwoCharacterFragments    73 entries
// No fragment holds a byte of 0x80 or above, and all 127 differ.
#pragma once

#include <cstdint>

#include "base/short_text.h"

inline constexpr std::uint8_t FirstFragmentCode = 0x80;
inline constexpr std::uint8_t FirstThreeCharacterCode = 0x86;
inline constexpr std::uint8_t FirstTwoCharacterCode = 0xB6;
inline constexpr std::uint8_t LastFragmentCode = 0xFE;
inline constexpr int FragmentCount = LastFragmentCode - FirstFragmentCode + 1;
// The one byte above the codes: it stands for nothing.
inline constexpr std::uint8_t NoFragmentByte = 0xFF;

extern const ShortText FourCharacterFragments[FirstThreeCharacterCode - FirstFragmentCode];
extern const ShortText ThreeCharacterFragments[FirstTwoCharacterCode - FirstThreeCharacterCode];
extern const ShortText TwoCharacterFragments[LastFragmentCode + 1 - FirstTwoCharacterCode];

// True for the bytes 0x80 to 0xFE, the ones that have a fragment.
constexpr bool IsFragmentCode(std::uint8_t byte) {
    return byte >= FirstFragmentCode && byte <= LastFragmentCode;
}

// The fragment of `code`. Requires IsFragmentCode(code); any other byte gives
// the empty text, so no byte can reach outside the table.
const ShortText& Fragment(std::uint8_t code);
