// The version, the three data-file names and the date of the run.
//
// PrepareNamesAndDate() fills the four program-wide texts once, before
// anything is written; later code only reads them. The names are the DOS
// paths "\vesk\vesk300a.dat", "...q.dat" and "...i.dat" (SetFileName, with
// VersionText, in store/data_file_names.h); RunDate is MM/DD/YY of the local
// calendar date.
#pragma once

#include "base/short_text.h"
#include "store/data_file_names.h"

extern ShortText AuthorFileName;     // maximum 64
extern ShortText QuotationFileName;  // maximum 64
extern ShortText IndexFileName;      // maximum 64
extern ShortText RunDate;            // maximum 8

void PrepareNamesAndDate();

// MM/DD/YY for a four-digit year, a month 1..12 and a day 1..31.
ShortText FormatRunDate(int year, int month, int day);
