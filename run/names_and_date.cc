/*
 * Fills the globals that hold the three data file names and the run date. They have these values
 * only once PrepareNamesAndDate has run, which reads the clock a single time.
 */
#include "run/names_and_date.h"

#include "run/clock.h"
#include "run/run_end.h"
#include "store/data_file_names.h"

ShortText AuthorFileName(64);
ShortText QuotationFileName(64);
ShortText IndexFileName(64);
ShortText RunDate(8);

namespace {

// A non-negative number in decimal, right-aligned in `width` characters, at
// most 4 characters kept.
ShortText NumberText(int value, int width) {
    char digits[10];
    int first = sizeof digits;
    // Digits are filled in from the end of the buffer. The body runs at least once, so 0 gives
    // "0"; ten places hold the largest int.
    do {
        digits[--first] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && first > 0);
    while (first > static_cast<int>(sizeof digits) - width) digits[--first] = ' ';
    return ShortText(std::string_view(digits + first, sizeof digits - first), 4);
}

// A month or day: two characters, a leading blank replaced by "0".
ShortText TwoDigits(int value) {
    ShortText text = NumberText(value, 2);
    // For 5, NumberText gives " 5"; deleting the blank and inserting "0" makes "05".
    if (text.At(1) == ' ') {
        Delete(text, 1, 1);
        Insert(ShortText("0"), text, 1);
    }
    return text;
}

}  // namespace

ShortText FormatRunDate(int year, int month, int day) {
    const ShortText slash("/");
    ShortText date(8);
    // Copy takes two characters from the third on, so 2024 gives "24" and 25 May 2024 becomes
    // "05/25/24".
    date.Store(Join(Join(Join(Join(TwoDigits(month), slash), TwoDigits(day)), slash),
                    Copy(NumberText(year, 0), 3, 2)));
    return date;
}

void PrepareNamesAndDate() {
    AuthorFileName.Store(SetFileName(DataFileRole::Author));
    QuotationFileName.Store(SetFileName(DataFileRole::Quotation));
    IndexFileName.Store(SetFileName(DataFileRole::Index));

    LocalTime now;
    CheckIoResult(ReadLocalTime(now));
    RunDate.Store(FormatRunDate(now.year, now.month, now.day));
}
