/*
 * Finds a shortest coding of a text in two passes. The first runs from the end and records, for
 * each position, the fewest bytes for the rest and the step that achieves it; the second follows
 * those steps from the start and writes the bytes. An index by first two characters, built once on
 * first use, keeps the candidates at a position few.
 */
#include "store/minimal_coding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "store/fragment_table.h"

namespace {

// The codes whose fragments begin with a given pair of characters, longest
// fragment first (every fragment has at least two characters).
class FragmentIndex {
  public:
    FragmentIndex() {
        for (int code = FirstFragmentCode; code <= LastFragmentCode; ++code) {
            const std::string_view fragment = Fragment(static_cast<std::uint8_t>(code));
            by_pair_[Pair(static_cast<std::uint8_t>(fragment[0]),
                          static_cast<std::uint8_t>(fragment[1]))]
                .push_back(static_cast<std::uint8_t>(code));
        }
        for (std::vector<std::uint8_t>& codes : by_pair_) {
            // MinimalCoding's choice between equal costs relies on this order, longest first.
            std::stable_sort(codes.begin(), codes.end(), [](std::uint8_t a, std::uint8_t b) {
                return Fragment(a).size() > Fragment(b).size();
            });
        }
    }

    const std::vector<std::uint8_t>& StartingWith(std::uint8_t first, std::uint8_t second) const {
        return by_pair_[Pair(first, second)];
    }

  private:
    static std::size_t Pair(std::uint8_t first, std::uint8_t second) {
        return static_cast<std::size_t>(first) << 8 | second;
    }

    std::array<std::vector<std::uint8_t>, 65536> by_pair_;
};

const FragmentIndex& Fragments() {
    static const FragmentIndex index;
    return index;
}

bool FragmentAt(std::string_view text, std::size_t position, std::string_view fragment) {
    return text.substr(position).starts_with(fragment);
}

}  // namespace

std::string MinimalCoding(std::string_view text) {
    const std::size_t n = text.size();
    const FragmentIndex& fragments = Fragments();
    // cost[i]: fewest bytes that store text[i..]; step[i]: the byte that starts
    // such a coding (a code, or 0 for the literal text[i]).
    std::vector<std::size_t> cost(n + 1, 0);
    std::vector<std::uint8_t> step(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        cost[i] = cost[i + 1] + 1;
        // The last character can only be a literal, as no fragment is shorter than two characters.
        if (i + 1 >= n) continue;
        const auto first = static_cast<std::uint8_t>(text[i]);
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        for (std::uint8_t code : fragments.StartingWith(first, second)) {
            const std::string_view fragment = Fragment(code);
            if (!FragmentAt(text, i, fragment)) continue;
            const std::size_t with_code = cost[i + fragment.size()] + 1;
            // On equal cost a code replaces a literal but not an earlier, longer code. For "he ",
            // the literal h and "e " cost 2, and so do "he" and a space; the result starts with
            // the code for "he".
            if (with_code < cost[i] || (with_code == cost[i] && step[i] == 0)) {
                cost[i] = with_code;
                step[i] = code;
            }
        }
    }
    std::string stored;
    stored.reserve(cost[0]);
    for (std::size_t i = 0; i < n;) {
        // Zero can mark a literal because the codes start at 0x80.
        if (step[i] == 0) {
            stored += text[i];
            ++i;
        } else {
            stored += static_cast<char>(step[i]);
            i += Fragment(step[i]).size();
        }
    }
    return stored;
}

std::size_t FullExpansionLength(std::string_view stored) {
    std::size_t length = 0;
    for (char c : stored) {
        // char may be signed, in which case 0x80 and above would be negative and the range tests
        // would go wrong without this cast.
        const auto byte = static_cast<std::uint8_t>(c);
        length += IsFragmentCode(byte) ? Fragment(byte).size() : byte < FirstFragmentCode ? 1 : 0;
    }
    return length;
}

bool HoldsCodes(std::string_view stored) {
    for (char c : stored) {
        // 0xFF is not a code, so a text whose only high bytes are 0xFF gives false.
        if (IsFragmentCode(static_cast<std::uint8_t>(c))) return true;
    }
    return false;
}
