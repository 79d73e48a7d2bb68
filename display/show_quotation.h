// ShowQuotation: the quotation window, the last screen of a run.
//
// Makes columns 20 to 60 of rows 5 to 20 the window and clears it in
// QuotationColors, has LoadQuotation pick and read a quotation, clears the
// window again and writes, one write statement per line: the title
// " Pellamor;", five empty lines, the quotation in lines of at most 38
// characters after a one-blank indent (display/line_cut.h), an empty line, and
// the expanded author right-aligned in 40 columns followed by two bells. The
// window scrolls as the console does once its 16 rows are used. Then closes the
// quotation file and hands back the whole screen as window, in TitleColors,
// with the cursor at column 1, row 22; what the window shows stays.
//
// QuoteText is consumed: afterwards it holds the text of the last line. A
// failed file operation or a break request ends the run on the way.
#pragma once

void ShowQuotation();
