// Fitting an author into the set's author field, for vesk-data import.
//
// An author fits when it needs at most 39 bytes once coded (the set's limit)
// and has at most 40 characters (the window's author field, which pack warns
// about). One that does not is cut where the name ends: before ", ", " (",
// " [", " in ", " on " or ": ", at the last such place where what stays
// fits, is not empty, closes every bracket it opens and pairs its double
// quotes; blanks before the cut go too. "Wladimir Iljitsch Lenin (Der
// \"linke Radikalismus\", 1920)" becomes "Wladimir Iljitsch Lenin".
#pragma once

#include <string>
#include <string_view>

enum class AuthorFit { Fits, Cut, TooLong };

struct FittedAuthor {
    AuthorFit fit;
    std::string_view text;  // the author, cut where the fit is Cut
};

// `author` is printable ASCII.
FittedAuthor FitAuthor(std::string_view author);

// What keeps `author` out of the field: "needs 46 bytes coded" and/or "has
// 52 characters"; empty when it fits.
std::string AuthorExcess(std::string_view author);

// "at most 39 bytes coded and 40 characters fit"
std::string AuthorLimits();
