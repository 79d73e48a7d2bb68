// The two sets the tests of writing a set replace one with the other: an old
// set of one quotation, as a drive root holds it, and the new set's files of
// one other quotation, as pack hands them to the writer.
#pragma once

#include <string>

#include "tests/support/data_set.h"
#include "tools/set/data_set_files.h"

inline DataSetFiles NewFiles() {
    DataSetFiles files;
    files.quotations = std::string("new quotation\0\0\0", 16);
    files.authors = std::string("new\0", 4);
    files.index = std::string("\0\0\0\0", 4);
    return files;
}

inline DataSet OldSet() {
    DataSet set;
    set.Add("old quotation", "old author");
    return set;
}
