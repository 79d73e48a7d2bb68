/*
 * Decides whether an author fits the field's byte and width limits and, if not, looks for the
 * longest head that does. FitAuthor tries the cuts from the right, checking each with the helpers
 * above it; AuthorExcess and AuthorLimits put the same limits into words.
 */
#include "tools/import/import_author.h"

#include <array>
#include <vector>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "tools/set/set_rules.h"

namespace {

constexpr std::array<std::string_view, 6> NameEnds = {", ", " (", " [", " in ", " on ", ": "};

// The coding never makes an ASCII text longer: a short one fits uncoded.
bool Fits(std::string_view author) {
    // Up to 39 characters pass at once and more than 40 fail at once, so only a length of 40 has
    // to be coded.
    const auto size = static_cast<long>(author.size());
    return size <= MaxAuthorBytes ||
           (!WiderThanAuthorField(size) && AuthorFits(CodedAuthorBytes(author)));
}

// Every bracket closed in the order opened, and the double quotes in pairs.
bool Closed(std::string_view text) {
    // The closers still awaited, innermost last: after "([" it holds ')' and ']', so a ')' coming
    // next fails.
    std::vector<char> open;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '(' || c == '[' || c == '{') {
            open.push_back(c == '(' ? ')' : c == '[' ? ']' : '}');
        } else if (c == ')' || c == ']' || c == '}') {
            if (open.empty() || open.back() != c) return false;
            open.pop_back();
        }
    }
    return open.empty() && !quoted;
}

bool NameEndsAt(std::string_view author, std::size_t at) {
    const std::string_view rest = author.substr(at);
    for (const std::string_view end : NameEnds) {
        if (rest.starts_with(end)) return true;
    }
    return false;
}

}  // namespace

// The returned text is a view into author, so the caller's characters must outlive it.
FittedAuthor FitAuthor(std::string_view author) {
    if (Fits(author)) return {AuthorFit::Fits, author};
    // Runs from the last character down to index 1, so the first head accepted is the longest, and
    // a cut that would leave nothing before it is not tried.
    for (std::size_t at = author.size(); at-- > 1;) {
        if (!NameEndsAt(author, at)) continue;
        std::string_view head = author.substr(0, at);
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
        if (!head.empty() && Fits(head) && Closed(head)) return {AuthorFit::Cut, head};
    }
    return {AuthorFit::TooLong, author};
}

std::string AuthorExcess(std::string_view author) {
    std::string excess;
    // Each limit is tested by itself: 40 characters that code to 40 bytes break only this one.
    if (const long coded = CodedAuthorBytes(author); !AuthorFits(coded)) {
        excess = "needs " + std::to_string(coded) + " bytes coded";
    }
    if (WiderThanAuthorField(static_cast<long>(author.size()))) {
        if (!excess.empty()) excess += " and ";
        excess += "has " + std::to_string(author.size()) + " characters";
    }
    return excess;
}

std::string AuthorLimits() {
    return "at most " + std::to_string(MaxAuthorBytes) + " bytes coded and " +
           std::to_string(AuthorFieldWidth) + " characters fit";
}
