// ShowNotice: the request for a contribution, with the maker's address, on
// rows 3 to 12 in the current colours.
//
// Expects what ShowTitleLine leaves (cursor at column 1, row 3). Ten lines,
// each one write statement of at most one right-aligned text and a line end;
// leaves the cursor at column 1, row 13.
#pragma once

void ShowNotice();
