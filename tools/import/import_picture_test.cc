// Which entries are pictures: drawn lines, or lines aligned in columns; and
// which are not, however they are indented.
#include "tools/import/import_picture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string Reason(const std::string& text) {
    std::vector<std::string> held;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) held.push_back(line);
    std::vector<PictureLine> lines;
    long number = 0;
    // Views are taken in a second pass, once `held` has stopped growing: a growing vector moves
    // its strings, and a view of a short one could be left dangling.
    for (const std::string& line : held) lines.push_back({line, ++number});
    return PictureReason(lines);
}

TEST(ImportPicture, Pictures) {
    for (const char* text : {
             "   /\\_/\\\n  ( o.o )\n   > ^ <\n",
             "+-----+\n| box |\n+-----+\n",
             "\u250c\u2500\u2500\u2510\n\u2502  \u2502\n\u2514\u2500\u2500\u2518\n",
             "Planet\t\tMoons\nEarth\t\t1\nMars\t\t2\n",
             "Name    Age   Town\nBob     32    Leeds\n",
             "  x   y\n  1   2\n  3   4\n",
         }) {
        EXPECT_TRUE(Reason(text).starts_with("a picture: ")) << text;
    }
    // The face has two symbols, its brackets, so the lines counted are the ears with five and the
    // mouth with three.
    EXPECT_EQ(Reason("   /\\_/\\\n  ( o.o )\n   > ^ <\n"),
              "a picture: 2 of its lines are drawn with symbols (lines 1 to 3); joined into one "
              "line they would mean nothing");
    // The tabs after "Planet" run from column 6 to 8 and then to 16, which is told as 17, counting
    // from 1.
    EXPECT_EQ(Reason("Planet\t\tMoons\nEarth\t\t1\nMars\t\t2\n"),
              "a picture: its lines are aligned in columns (lines 1 to 3, at column 17); joined "
              "into one line they would mean nothing");
}

// Several of these are near misses: the heading has one drawn line, the gaps after "Q:" and "1."
// follow a label or a sentence end, and the last table has two starts in its shared column where
// three are needed.
TEST(ImportPicture, NotPictures) {
    for (const char* text : {
             "   /\\_/\\  ( o.o )  > ^ <   a cat on one line\n",
             "Roses are red,\n    violets are blue;\n        sugar is sweet\n",
             "Q:\tWhy?\nA:\tBecause.\nQ:\tWhy not?\n",
             "1.  The first.\n2.  The second.\n3.  The third.\n",
             "It ends here.  Then it goes\non.  And then it ends.  Again\nand again.  Here.\n",
             "\"Oh!\"\n\"Ah!\"\n\"What?\"\n",
             "Murphy's Law\n============\nAnything can go wrong.\n",
             "if (x) {\n\ty();\n}\n",
             "Name    Age\nBob     32\n",
         }) {
        EXPECT_EQ(Reason(text), "") << text;
    }
}

}  // namespace
