// LoadQuotation and CloseQuotationFile: one quotation and its author, chosen at
// random from the three data files.
//
// LoadQuotation opens the quotation, author and index files (in that order,
// all three from one and the same set folder, starting over on a set that a
// writer replaced while they were opened), draws one index record with DrawRandom over the low 16
// bits of the index's record count, reads the quotation into QuoteText and expands it, and reads
// the author text into the caller's text as stored (codes not expanded). Each
// file operation is followed by CheckIoResult: a failure ends the run there,
// with the location of the operation that failed. The three files stay open.
//
// CloseQuotationFile closes the quotation file and then checks; the close
// itself never fails the run. The author and index files are left to the
// operating system.
#pragma once

#include "base/short_text.h"
#include "store/file_services.h"

// The expanded quotation, maximum 255.
extern ShortText QuoteText;

void LoadQuotation(ShortText& AuthorText);

void CloseQuotationFile();

// The file services LoadQuotation opens the data files through: the host's,
// under the current drive root. Tests may stand others in before the call.
extern FileServices* QuotationFileServices;
