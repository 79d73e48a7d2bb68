// FragmentTable: the 127 letter groups that the one-byte codes 0x80 to 0xFE of
// a stored text stand for.
//
// The table is three constant arrays of letters, one per fragment length, each
// in code order (441 bytes in all). The range a code lies in picks the array,
// its distance from the range's first code picks the slot:
//   0x80..0x85  FourCharacterFragments   6 entries
//   0x86..0xB5  ThreeCharacterFragments  48 entries
//   0xB6..0xFE  TwoCharacterFragments    73 entries
// No fragment holds a byte of 0x80 or above, and all 127 differ.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint8_t FirstFragmentCode = 0x80;
inline constexpr std::uint8_t FirstThreeCharacterCode = 0x86;
inline constexpr std::uint8_t FirstTwoCharacterCode = 0xB6;
inline constexpr std::uint8_t LastFragmentCode = 0xFE;
inline constexpr int FragmentCount = LastFragmentCode - FirstFragmentCode + 1;
// The one byte above the codes: it stands for nothing.
inline constexpr std::uint8_t NoFragmentByte = 0xFF;

// Each slot holds its letters and a closing NUL.
extern const char FourCharacterFragments[FirstThreeCharacterCode - FirstFragmentCode][5];
extern const char ThreeCharacterFragments[FirstTwoCharacterCode - FirstThreeCharacterCode][4];
extern const char TwoCharacterFragments[LastFragmentCode + 1 - FirstTwoCharacterCode][3];

// True for the bytes 0x80 to 0xFE, the ones that have a fragment.
constexpr bool IsFragmentCode(std::uint8_t byte) {
    return byte >= FirstFragmentCode && byte <= LastFragmentCode;
}

// The letters of `code`'s fragment. Requires IsFragmentCode(code); any other
// byte gives the empty view, so no byte can reach outside the table.
std::string_view Fragment(std::uint8_t code);
