// Authors cut where the name ends, to fit both the coded limit and the
// window's author field.
#include "tools/import/import_author.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/minimal_coding.h"

namespace {

// The second author has exactly 40 characters, so it fits only because coding saves at least one
// byte. In the letter to the publisher, the cut at the last " in " would leave 48 characters, so
// the comma before it is taken, which leaves 39. The 41 letters before ", b" are too wide at their
// only cut, and the author that begins with ", " has its only name end at index 0, which is not
// tried.
TEST(ImportAuthor, CutWhereTheNameEnds) {
    const struct {
        std::string author;
        AuthorFit fit;
        std::string text;
    } cases[] = {
        {"Mark Twain", AuthorFit::Fits, "Mark Twain"},
        {"Ann Author, " + std::string(28, 'a'), AuthorFit::Fits,
         "Ann Author, " + std::string(28, 'a')},
        {"Wladimir Iljitsch Lenin (Der \"linke Radikalismus\", die Kinderkrankheit)",
         AuthorFit::Cut, "Wladimir Iljitsch Lenin"},
        {"William Shakespeare, \"Hamlet\", Polonius to the King and Queen of Denmark",
         AuthorFit::Cut, "William Shakespeare, \"Hamlet\""},
        {"Albert Einstein [attributed, but never found in his writings]", AuthorFit::Cut,
         "Albert Einstein"},
        {"Mark Twain in a letter to his publisher, written in 1885", AuthorFit::Cut,
         "Mark Twain in a letter to his publisher"},
        {"Groucho Marx on being asked to join a club of any kind", AuthorFit::Cut, "Groucho Marx"},
        {"Murphy's Law: anything that can go wrong will go wrong", AuthorFit::Cut, "Murphy's Law"},
        // A cut inside brackets or quotes would leave them open.
        {"Ann Author (in \"The Long Book, Part Two\", on page 12)", AuthorFit::Cut, "Ann Author"},
        {"Ann Author, \"The Voice, of Reason and of Many Other Things\"", AuthorFit::Cut,
         "Ann Author"},
        // Nowhere to cut, or nothing fits.
        {"Bartholomew Wolfgang Maximilian Fotheringay-Phipps", AuthorFit::TooLong,
         "Bartholomew Wolfgang Maximilian Fotheringay-Phipps"},
        {std::string(41, 'a') + ", b", AuthorFit::TooLong, std::string(41, 'a') + ", b"},
        {", " + std::string(45, 'a'), AuthorFit::TooLong, ", " + std::string(45, 'a')},
    };
    for (const auto& c : cases) {
        // fitted.text points into c.author, which lives in the table; a temporary string passed
        // here would leave it dangling.
        const FittedAuthor fitted = FitAuthor(c.author);
        EXPECT_EQ(fitted.fit, c.fit) << c.author;
        EXPECT_EQ(fitted.text, c.text) << c.author;
        // A TooLong result carries the whole author, which breaks a limit by definition, so the
        // checks below hold only for Fits and Cut.
        if (fitted.fit == AuthorFit::TooLong) continue;
        EXPECT_LE(static_cast<long>(fitted.text.size()), AuthorFieldWidth) << c.author;
        EXPECT_LE(static_cast<long>(MinimalCoding(fitted.text).size()), MaxAuthorBytes) << c.author;
        // FitAuthor and AuthorExcess test the limits separately; this keeps the two in agreement.
        EXPECT_EQ(AuthorExcess(fitted.text), "") << c.author;
    }
}

TEST(ImportAuthor, WhatKeepsAnAuthorOut) {
    // Coding saves nothing on this text, so its 41 bytes exceed 39 and its 41 characters exceed
    // 40, and both parts appear, joined by "and".
    EXPECT_EQ(AuthorExcess(std::string(41, 'x')), "needs 41 bytes coded and has 41 characters");
    EXPECT_EQ(AuthorLimits(), "at most 39 bytes coded and 40 characters fit");
}

}  // namespace
