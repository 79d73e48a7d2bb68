// BuildDataSet: a parsed collection laid out as the three data files.
//
// Every entry becomes one index record, in order. Each distinct quotation and
// each distinct author is coded once (MinimalCoding; a quotation of exactly
// 255 characters is stored as it stands, since any code would have the window
// cut it) and stored once, zero-terminated and padded with zeros to whole
// records, in order of first use. Index records point at the shared texts.
//
// An entry is refused, with the line it comes from, when
// - a character is outside printable ASCII (blank to tilde);
// - the quotation is longer than 255 characters;
// - the author needs more than 39 stored bytes;
// - the window's line cut cannot break the quotation (a piece of 39 or more
//   characters with no blank among its first 38);
// - it is entry 65,536 or later;
// - its new text would begin past record 32,767 of its file.
// Where an author expands to more than 40 characters, a warning says so and the
// entry is kept. When anything is refused the files are left empty.
#pragma once

#include <string>
#include <vector>

#include "tools/collection_text.h"
#include "tools/write_data_set.h"

struct PackMessage {
    int line;  // 0 for the collection as a whole
    std::string text;
};

struct PackSummary {
    long entries = 0;
    long quotations = 0;       // distinct quotation texts
    long authors = 0;          // distinct author texts
    long text_characters = 0;  // of the distinct texts, expanded
    long text_bytes = 0;       // of the distinct texts, stored (zeros not counted)
};

struct BuiltDataSet {
    DataSetFiles files;
    std::vector<PackMessage> refusals;
    std::vector<PackMessage> warnings;
    PackSummary summary;

    bool Refused() const { return !refusals.empty(); }
};

BuiltDataSet BuildDataSet(const std::vector<CollectionEntry>& entries);
