// The version, the three data-file names and the date of the run.
//
// PrepareNamesAndDate() fills the four program-wide texts once, before
// anything is written; later code only reads them. The names are the DOS
// paths "\vesk\vesk300a.dat", "...q.dat" and "...i.dat", built from
// VersionText (store/names/data_file_names.h); RunDate is MM/DD/YY of the
// local calendar date.
#pragma once

#include "base/short_text.h"
#include "store/names/data_file_names.h"

// The version the title line shows; its digits name the data files.
inline constexpr ShortText VersionText{"3.00"};

extern ShortText AuthorFileName;     // maximum 64
extern ShortText QuotationFileName;  // maximum 64
extern ShortText IndexFileName;      // maximum 64
extern ShortText RunDate;            // maximum 8

void PrepareNamesAndDate();

// The DOS name of the set's file of `role` ("\vesk\vesk300q.dat"), as
// PrepareNamesAndDate builds it; vesk-data and the tests name the files so
// (inline, so that they need no more of the run than this header).
inline ShortText SetFileName(DataFileRole role) {
    return DataFileName(VersionText, DataFileSuffix(role));
}

// MM/DD/YY for a four-digit year, a month 1..12 and a day 1..31.
ShortText FormatRunDate(int year, int month, int day);
