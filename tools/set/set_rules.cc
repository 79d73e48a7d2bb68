/*
 * Tests sizes, starts and texts against the limits of a set and words what is wrong as a Trouble.
 * Some tests build their own message and return an empty optional when the rule holds; others
 * return a position or a length, which the caller hands to the matching wording function.
 * Positions of stored bytes count from 1 with 0 for none, while FirstUncuttable counts from 0 with
 * -1 for none. Nothing here keeps state or reads a file.
 */
#include "tools/set/set_rules.h"

#include "store/fragment_table.h"
#include "store/host_errors.h"
#include "store/index_record.h"
#include "store/minimal_coding.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_reader.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// What a character that a message may not show as itself is; nullptr for any
// other.
const char* Unshown(char32_t c) {
    if (c == 0x2028) return "a line separator";
    if (c == 0x2029) return "a paragraph separator";
    if (c == 0x061C || c == 0x200E || c == 0x200F || Within(c, 0x202A, 0x202E) ||
        Within(c, 0x2066, 0x2069)) {
        return "a direction control";
    }
    if (Within(c, 0x0300, 0x036F) || Within(c, 0x1AB0, 0x1AFF) || Within(c, 0x1DC0, 0x1DFF) ||
        Within(c, 0x20D0, 0x20FF) || Within(c, 0xFE20, 0xFE2F)) {
        return "a combining mark";
    }
    if (c == 0x00AD || Within(c, 0x200B, 0x200D) || Within(c, 0x2060, 0x2064) || c == 0xFEFF ||
        Within(c, 0xFE00, 0xFE0F) || Within(c, 0xFFF9, 0xFFFB)) {
        return "an invisible character";
    }
    return nullptr;
}

std::string Number(long n) { return std::to_string(n); }

// "32767 (128 KiB)": the last start record and the size of the file up to it.
std::string StartRange(int record_size) {
    // 32,768 records make 32 KiB for each byte of record size, so the division leaves no
    // remainder: 4-byte records give 128.
    return Number(MaxStartRecord) + " (" + Number((MaxStartRecord + 1) * record_size / 1024) +
           " KiB)";
}

std::string Quoted(std::string_view text) { return '"' + EscapeText(text) + '"'; }

}  // namespace

std::optional<Trouble> IndexSizeTrouble(std::uint64_t records) {
    // Above 65,535 the count no longer fits in 16 bits: 65,546 records leave 10 there, the smaller
    // range that the message speaks of.
    if (records > 0 && records <= MaxIndexRecords) return std::nullopt;
    return Trouble{"2", false, 0, 0,
                   "it holds " + std::to_string(records) + " whole records; " +
                       (records == 0 ? "vesk300 needs at least one"
                                     : "only the low 16 bits of the count take part in the "
                                       "choice, so records from " +
                                           Number(MaxIndexRecords) +
                                           " on are never shown (nor checked) and others are "
                                           "drawn from a smaller range")};
}

Trouble IndexFull(int line) {
    return {"2", false, line, 0, "a set holds at most " + Number(MaxIndexRecords) + " entries"};
}

std::optional<Trouble> StartTrouble(const char* field, std::int16_t start, std::uint64_t records,
                                    DataFileRole file) {
    // Start 9 of a file of 10 whole records passes and 10 does not; with 0 records no start
    // passes. The cast comes after the sign test, as it would turn -1 into a huge unsigned number.
    if (start >= 0 && static_cast<std::uint64_t>(start) < records) return std::nullopt;
    return Trouble{"3", false, 0, 0,
                   std::string(field) + " " + Number(start) +
                       (start < 0 ? " is negative"
                                  : " is not below the " + std::to_string(records) +
                                        " whole records of the " + SetFileRole(file))};
}

Trouble TextFileFull(const char* what, int record_size, int line) {
    return {"3", false, line, 0,
            std::string("the ") + what + " file is full: a new " + what +
                " must start within records 0 to " + StartRange(record_size)};
}

Trouble LineTooLong(int line) {
    // The limit works out at 4 * 255 + 1 = 1,021 bytes.
    return {"4", false, line, 0,
            "a line of more than " + std::to_string(MaxEntryLineBytes) +
                " bytes, longer than any entry can be; the rest is not read"};
}

std::optional<Trouble> QuotationLengthTrouble(long characters, int line) {
    if (characters <= MaxQuotationBytes) return std::nullopt;
    return Trouble{"4", false, line, 0,
                   "quotation of " + Number(characters) + " characters; at most " +
                       Number(MaxQuotationBytes) + " fit"};
}

long CodedAuthorBytes(std::string_view author) {
    return static_cast<long>(MinimalCoding(author).size());
}

Trouble AuthorTooLong(long characters, long coded_bytes, int line) {
    const std::string author = "author of " + Number(characters) + " characters";
    // A negative count stands for an author without a coded size, so the message gives the limit
    // alone.
    if (coded_bytes < 0) {
        return {"4", false, line, 0,
                author + "; at most " + Number(MaxAuthorBytes) + " bytes fit, coded"};
    }
    return {"4", false, line, 0,
            author + " needs " + Number(coded_bytes) + " bytes coded; at most " +
                Number(MaxAuthorBytes) + " fit"};
}

Trouble StoredTextTooLong(const std::string& subject, int maximum) {
    return {"4", false, 0, 0,
            subject + " has more than " + Number(maximum) + " bytes before its zero"};
}

Trouble UnreadableText(const char* what, std::int16_t start, const IoStatus& status) {
    const std::string text = std::string(what) + " at record " + Number(start);
    // A short read means that the file ended before a zero came, which breaks rule 4; any other
    // failure is one of reading the file and goes under rule 1.
    if (status.code == ShortRead) {
        return {"4", false, 0, 0,
                text +
                    " has no zero inside a whole record of its file (it runs into the end of "
                    "the file)"};
    }
    return {"1", false, 0, 0, text + " cannot be read: " + DescribeStatus(status)};
}

int FirstByteWithoutFragment(const ShortText& stored) {
    // ShortText counts its bytes from 1, which leaves 0 free to mean none.
    for (int i = 1; i <= stored.Length(); ++i) {
        if (stored.At(i) == NoFragmentByte) return i;
    }
    return 0;
}

Trouble NoFragment(const std::string& subject, int at) {
    return {"5", false, 0, 0,
            subject + ": stored byte " + Number(at) + " is " + HexByte(NoFragmentByte) +
                ", which has no fragment"};
}

int FirstUncuttable(std::string_view quotation) {
    const LineCount lines = CountLines(ShortText(quotation));
    return lines.forced_cuts > 0 ? lines.first_forced : -1;
}

// `at` must be an offset that FirstUncuttable found: its -1 would become a huge position in the
// cast, and substr would throw.
Trouble Uncuttable(std::string_view quotation, int at) {
    // A run of 38 non-blanks or more always starts the line it is cut in.
    const std::string_view rest = quotation.substr(static_cast<std::size_t>(at));
    // Where no blank follows, find gives npos and the run goes on to the end of the quotation.
    const std::string_view run = rest.substr(0, rest.find(' '));
    // A run of 24 characters is quoted whole, one of 25 as its first 24 and dots. A run of exactly
    // the line length would fit if it ended the quotation, so for that length the message adds
    // that it does not.
    return {
        "6", false, 0, 0,
        "the window cannot cut the quotation into lines of " + Number(QuotationLineLength) + ": " +
            Quoted(run.substr(0, 24)) + (run.size() > 24 ? "..." : "") + " has " +
            Number(static_cast<long>(run.size())) + " characters without a blank" +
            (run.size() == static_cast<std::size_t>(QuotationLineLength) ? " and does not end it"
                                                                         : "")};
}

Trouble ExpansionCutTrouble(long characters) {
    return {"cut", true, 0, 0,
            "the quotation expands to " + Number(characters) +
                " characters; the window shows the first " + Number(MaxCodedExpansion)};
}

std::string StoredQuotation(std::string_view quotation) {
    std::string coded = MinimalCoding(quotation);
    const auto characters = static_cast<long>(FullExpansionLength(coded));
    // A coded text that expands to 254 characters is kept. At 255 the window would drop the last
    // character, so the plain text is stored instead, as the cut applies only to texts with codes.
    return ExpansionCut(HoldsCodes(coded), characters) ? std::string(quotation) : coded;
}

Trouble WideAuthor(const std::string& subject, long characters, int line) {
    return {"width", true, line, 0,
            subject + " of " + Number(characters) +
                " characters is wider than the window's author field of " +
                Number(AuthorFieldWidth) + " and takes another row"};
}

int FirstControlByte(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ControlByte(static_cast<std::uint8_t>(text[i]))) return static_cast<int>(i) + 1;
    }
    return 0;
}

Trouble NotPrintable(const std::string& subject, int at, std::uint8_t byte) {
    return {"print", true, 0, 0,
            subject + ": character " + Number(at) + " is " + HexByte(byte) +
                ", not a printable character"};
}

Trouble ControlAsWritten(std::uint8_t byte, int line, int column) {
    // The \x prefix shows the byte in the form of the collection text's own escape.
    return {"print", true, line, column,
            HexByte(byte, "\\x") + " is a control character; it is stored as written"};
}

std::string CharacterName(char32_t code_point, std::string_view bytes) {
    std::string name = "U+";
    // The first shift sets the number of digits, four at least: U+0009 starts at 12 and gives 0,
    // 0, 0, 9, while U+1F600 starts at 16 and gives five.
    const int first = code_point > 0xFFFFF ? 20 : code_point > 0xFFFF ? 16 : 12;
    for (int shift = first; shift >= 0; shift -= 4) {
        name += HexDigits[code_point >> shift & 0xF];
    }
    switch (code_point) {
        case '\t':
            return name + " (a tab)";
        case '\r':
            return name + " (a carriage return)";
        case 0x7F:
            return name + " (delete)";
        default:
            break;
    }
    // Tab, carriage return and delete are control characters too, so their own names must be tried
    // before this general one.
    if (ControlCharacter(code_point)) return name + " (a control character)";
    if (ShownAsItself(code_point)) return name + " (" + std::string(bytes) + ")";
    return name + " (" + Unshown(code_point) + ")";
}

bool ShownAsItself(char32_t code_point) {
    // Unshown does not know the control characters: U+0085 would get null from it and pass, were
    // it not for the lower bound, which also keeps out all of ASCII.
    return code_point >= 0xA0 && Unshown(code_point) == nullptr;
}
