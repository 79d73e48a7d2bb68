// The rules of a set of data files, in one place: pack's builder lays out
// only entries that keep them, import keeps only entries that do, and check
// reports where a set on disk breaks them. Each rule is tested here once,
// and worded here once where two of them tell the same thing.
//
// The rules, as check numbers them:
//   1  the three files exist and open as vesk300 opens them;
//   2  the index holds 1 to 65,535 whole records;
//   3  every QuoteStart and AuthorStart lies from 0 to 32,767 and below the
//      number of whole records of its file;
//   4  the text there has at most 255 bytes (quotation) or 39 (author) before
//      its zero, and the zero lies inside a whole record of the file;
//   5  its bytes follow the coding: 0xFF has no fragment;
//   6  the expanded quotation can be cut into window lines (every piece of 39
//      characters or more has a blank among its first 38).
// And three that vesk300 survives but a reader would not want:
//   cut    a quotation with codes whose expansion exceeds 254 characters, of
//          which the window shows the first 254;
//   width  an author wider than the window's 40-column author field;
//   print  a character that is not printable (below blank, or DEL).
// pack holds a collection to two more of its own: "ascii", its texts are
// printable ASCII (a control character only as an escape, with a warning),
// and "layout", a warning for lines that look meant otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/io_status.h"
#include "base/short_text.h"
#include "display/line_cut.h"
#include "store/data_file_names.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"

// A way a text or a set breaks a rule (pack refuses it, check fails), or a
// lesser trouble (a warning), with where a collection text holds it.
struct Trouble {
    const char* rule = "";  // "1" to "6", "cut", "width", "print", "ascii", "layout"
    bool lesser = false;
    int line = 0;    // of the collection text; 0 for the text as a whole
    int column = 0;  // 0 for the line as a whole
    std::string text;
};

// 2: the index holds 1 to 65,535 whole records. What is wrong with an index
// of `records` records, or nothing.
std::optional<Trouble> IndexSizeTrouble(std::uint64_t records);
// The entry, at `line`, that would be index record 65,536.
Trouble IndexFull(int line);

// 3: a start record a text may have.
constexpr bool StartFits(long start) { return start >= 0 && start <= MaxStartRecord; }
// What is wrong with a start `start` of a file of `records` whole records,
// as index field `field` ("QuoteStart") holds it, or nothing.
std::optional<Trouble> StartTrouble(const char* field, std::int16_t start, std::uint64_t records,
                                    DataFileRole file);
// The text, at `line`, that would start past record 32,767 of its file
// ("quotation" or "author", of `record_size`-byte records).
Trouble TextFileFull(const char* what, int record_size, int line);

// 4: the length of a text. No line of an entry that keeps it is longer than
// a quotation of 255 characters, each written as an escape ("\xHH"), and the
// CR of a CR LF; the line at `line` is.
inline constexpr std::size_t MaxEntryLineBytes = 4 * MaxQuotationBytes + 1;
Trouble LineTooLong(int line);
// A quotation of `characters` characters where more than 255 are, at `line`.
std::optional<Trouble> QuotationLengthTrouble(long characters, int line = 0);
// The bytes an author takes once coded, and whether that fits.
long CodedAuthorBytes(std::string_view author);
constexpr bool AuthorFits(long coded_bytes) { return coded_bytes <= MaxAuthorBytes; }
// An author of `characters` characters at `line` that does not fit:
// `coded_bytes` once coded, or -1 when it is too long to be held.
Trouble AuthorTooLong(long characters, long coded_bytes, int line);
// A stored text, named `subject`, that runs past `maximum` bytes.
Trouble StoredTextTooLong(const std::string& subject, int maximum);
// A stored text ("quotation" or "author" at record `start`) that cannot be
// read: one without its zero in a whole record (rule 4), or a failed read.
Trouble UnreadableText(const char* what, std::int16_t start, const IoStatus& status);

// 5: the first stored byte without a fragment (from 1), or 0 for none.
int FirstByteWithoutFragment(const ShortText& stored);
Trouble NoFragment(const std::string& subject, int at);

// 6: where the window cannot cut `quotation` into lines (the offset, from
// 0, of the first line it must cut mid-word), or -1 where it can.
int FirstUncuttable(std::string_view quotation);
// Why, for a quotation whose FirstUncuttable is `at`: the run there.
Trouble Uncuttable(std::string_view quotation, int at);

// cut: a stored quotation whose expansion the window cuts, one that holds
// codes and expands to more than 254 characters.
constexpr bool ExpansionCut(bool holds_codes, long characters) {
    return holds_codes && characters > MaxCodedExpansion;
}
Trouble ExpansionCutTrouble(long characters);
// The stored form of a quotation: coded, unless the window would cut the
// coded form (a quotation of 255 characters), then as it stands.
std::string StoredQuotation(std::string_view quotation);

// width: an author of `characters` characters, named `subject`, wider than
// the author field.
constexpr bool WiderThanAuthorField(long characters) { return characters > AuthorFieldWidth; }
Trouble WideAuthor(const std::string& subject, long characters, int line = 0);

// print: a stored byte that is no printable character, below blank or DEL.
// vesk300 shows every other byte (from 0x80 with its code page 437 glyph).
constexpr bool ControlByte(std::uint8_t byte) { return byte < ' ' || byte == 0x7F; }
// A character that is no printable one: a ControlByte, or one of the C1
// controls U+0080 to U+009F.
constexpr bool ControlCharacter(char32_t code_point) {
    return code_point < 0x80 ? ControlByte(static_cast<std::uint8_t>(code_point))
                             : code_point < 0xA0;
}
// The first ControlByte of a text (from 1), or 0 for none, and why.
int FirstControlByte(std::string_view text);
Trouble NotPrintable(const std::string& subject, int at, std::uint8_t byte);
// A control character that a collection text writes as an escape, at `line`
// and `column`: stored as written.
Trouble ControlAsWritten(std::uint8_t byte, int line, int column);

// A character as a person can tell it: "U+0009 (a tab)", "U+0007 (a control
// character)", "U+202E (a direction control)", "U+201C (“)". `bytes` is the
// character as written (its UTF-8 sequence), shown only where
// ShownAsItself(code_point).
std::string CharacterName(char32_t code_point, std::string_view bytes);

// Whether a character beyond ASCII may reach a terminal as it is: false for
// the controls, for what changes the order of a line or breaks it (the
// direction marks, embeddings, overrides and isolates, the line and
// paragraph separators), for combining marks (which join what stands before
// them) and for invisible format characters. A message names those by code
// point.
bool ShownAsItself(char32_t code_point);
