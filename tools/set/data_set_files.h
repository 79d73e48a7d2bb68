// DataSetFiles: the bytes of the three data files of a set, as pack lays
// them out and writes them.
#pragma once

#include <string>

struct DataSetFiles {
    std::string index;
    std::string quotations;
    std::string authors;
};
