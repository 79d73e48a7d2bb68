// The names of a set of data files: the folder "\vesk" under the drive root
// and, in it, one file per role, "vesk" + the version's digits + the role's
// suffix ("\vesk\vesk300q.dat" for version 3.00).
//
// The run and vesk-data both build the names here, so there is one spelling:
// SetFileName, from the version the title line shows.
// Matching a name on the host ignores the case of its ASCII letters.
#pragma once

#include <string_view>

#include "base/short_text.h"

// The folder and the part of every file name before the version's digits.
inline constexpr std::string_view DataFileNamePrefix = "\\vesk\\vesk";
// "\vesk": the folder, as a DOS path under the drive root.
inline constexpr std::string_view SetFolderName =
    DataFileNamePrefix.substr(0, DataFileNamePrefix.rfind('\\'));
// "vesk": the folder's own name.
inline constexpr std::string_view SetFolderLeaf = SetFolderName.substr(1);

inline constexpr std::string_view AuthorFileSuffix = "a.dat";
inline constexpr std::string_view QuotationFileSuffix = "q.dat";
inline constexpr std::string_view IndexFileSuffix = "i.dat";

// The three files of a set.
enum class DataFileRole { Index, Quotation, Author };

// The suffix of the file of `role`.
constexpr std::string_view DataFileSuffix(DataFileRole role) {
    switch (role) {
        case DataFileRole::Index:
            return IndexFileSuffix;
        case DataFileRole::Quotation:
            return QuotationFileSuffix;
        case DataFileRole::Author:
            return AuthorFileSuffix;
    }
    return {};
}

// DataFileNamePrefix + the digits of `version` ("3.00" gives "300") + `suffix`,
// with maximum 64.
ShortText DataFileName(const ShortText& version, std::string_view suffix);

// The file's name within the set folder: a DataFileName less "\vesk\".
ShortText DataFileLeaf(const ShortText& name);

// True when `a` and `b` are the same name but for the case of ASCII letters.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The version the title line shows; its digits name the data files.
inline constexpr ShortText VersionText{"3.00"};

// The DOS name of the set's file of `role` ("\vesk\vesk300q.dat"): the name
// the run opens, and the one vesk-data writes.
inline ShortText SetFileName(DataFileRole role) {
    return DataFileName(VersionText, DataFileSuffix(role));
}
