/*
 * Copies a text byte by byte out of the file's current record and reads the next record when that
 * one is used up, returning the first failure at once.
 */
#include "store/read_text.h"

IoStatus ReadTerminatedText(DataFile& file, std::int16_t start, ShortText& text, bool* cut) {
    const int record_size = file.record_size;
    const int maximum = text.Maximum();
    // Rounds maximum + 1 bytes up to whole records: 255 with records of 4 gives 259 / 4 = 64, 39
    // with records of 2 gives 41 / 2 = 20.
    const int span = (maximum + 1 + record_size - 1) / record_size;
    text.Truncate(0);
    if (cut != nullptr) *cut = false;

    IoStatus status = SeekRecord(file, start, span);
    if (!status.Ok()) return status;
    status = ReadRecord(file);
    if (!status.Ok()) return status;

    // k counts the text's bytes and j the place in the record, both from 1.
    for (int k = 1, j = 1;; ++k, ++j) {
        if (j == record_size + 1) {
            j = 1;
            status = ReadRecord(file);
            if (!status.Ok()) return status;
        }
        const std::uint8_t byte = file.record[j - 1];
        // Tested before the length, so a text of exactly `maximum` bytes ends here uncut.
        if (byte == 0) return Success();
        if (k > maximum) {
            if (cut != nullptr) *cut = true;
            return Success();
        }
        text.Append(byte);
    }
}
