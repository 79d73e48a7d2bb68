// ReadTerminatedText: one zero-terminated text laid over a file's records.
//
// The text begins at the first byte of record `start` (widened with its sign)
// and runs over consecutive bytes, across as many records as it needs, up to
// its first zero byte, which is not part of it; the bytes after the zero are
// never looked at. A record is read only when one of its bytes is needed, so
// a text whose zero is the last byte of a record ends without a further read.
// Bytes are copied as stored.
//
// A text longer than text.Maximum() is cut: once the text holds its maximum,
// one more byte is needed (its zero, or the proof that it is longer); if that
// byte is not zero, the text keeps its first Maximum() bytes, `cut` (when
// given) is set, and nothing further is read. So a file of any size without a
// zero costs at most Maximum() + 1 bytes of reading.
//
// Returns the first failure, with the location of the operation in this file
// that met it: the positioning, the first read, or a later read. A start not
// below the file's record count, and a text that reaches the end of the file
// (or its short final piece) before its zero, fail with 100. A negative start
// lies before the file (see SeekRecord): its first read fails with 100,
// whatever the file's size. On failure the text holds what was read so far.
#pragma once

#include <cstdint>

#include "base/io_status.h"
#include "base/short_text.h"
#include "store/file_services.h"

IoStatus ReadTerminatedText(DataFile& file, std::int16_t start, ShortText& text,
                            bool* cut = nullptr);
