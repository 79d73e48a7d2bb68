// The limits a set of data files lives within, as the reader and the run
// meet them.
#pragma once

#include "base/short_text.h"

// The index's record count is taken modulo 65,536 when a record is drawn, so
// a record from 65,535 on is never shown and others are drawn more often.
inline constexpr long MaxIndexRecords = 65535;
// Start records are signed 16-bit numbers (store/index_record.h).
inline constexpr long MaxStartRecord = 32767;

// The longest stored texts the run reads whole, before their zero.
inline constexpr int MaxQuotationBytes = ShortText::Limit;
inline constexpr int MaxAuthorBytes = 39;
