#include "tools/check_command.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/fragment_table.h"
#include "store/host_errors.h"
#include "store/minimal_coding.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_reader.h"

namespace {

struct Finding {
    const char* rule;  // "1" to "6", or a lesser trouble: "cut", "width" or "print"
    std::string text;

    bool BreaksARule() const { return rule[0] >= '1' && rule[0] <= '9'; }
};

// What one stored text at one start record gives; the same for every record
// that points there, so it is worked out once.
struct TextCheck {
    bool readable = false;
    long stored_bytes = 0;
    long characters = 0;
    std::string shown;  // how findings name the text: an author whole, a quotation's first words
    std::vector<Finding> findings;
};

// part / whole as a percentage with one decimal ("38.5%"); "0.0%" for an
// empty whole.
std::string Percent(long part, long whole) {
    if (whole <= 0) return "0.0%";
    const long tenths = (part * 1000 + whole / 2) / whole;
    const long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text;
    if (tenths < 0) text += '-';
    text += std::to_string(magnitude / 10);
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
    text += '%';
    return text;
}

// The first words of a quotation, as a record is named by: up to four words,
// cut short after 30 characters.
std::string FirstWords(std::string_view quotation) {
    constexpr std::size_t Words = 4, Characters = 30;
    std::size_t end = 0;
    for (std::size_t words = 0; words < Words && end < quotation.size(); ++words) {
        const std::size_t blank = quotation.find(' ', quotation.find_first_not_of(' ', end));
        end = blank == std::string_view::npos ? quotation.size() : blank;
    }
    std::string words = "\"";
    words += EscapeText(quotation.substr(0, std::min(end, Characters)));
    if (end < quotation.size() || end > Characters) words += "...";
    words += '"';
    return words;
}

void CheckBytes(const std::string& what, const ShortText& stored, const ShortText& expanded,
                std::vector<Finding>& findings) {
    for (int i = 1; i <= stored.Length(); ++i) {
        if (stored.At(i) == NoFragmentByte) {
            findings.push_back({"5", what + ": stored byte " + std::to_string(i) + " is " +
                                         HexByte(NoFragmentByte) + ", which has no fragment"});
            break;
        }
    }
    for (int i = 1; i <= expanded.Length(); ++i) {
        const std::uint8_t c = expanded.At(i);
        if (c < ' ' || c == 0x7F) {
            findings.push_back({"print", what + ": character " + std::to_string(i) + " is " +
                                             HexByte(c) + ", not a printable character"});
            break;
        }
    }
}

Finding ReadFailure(const char* what, std::int16_t start, const IoStatus& status) {
    const std::string text = std::string(what) + " at record " + std::to_string(start);
    if (status.code == ShortRead) {
        return {"4", text +
                         " has no zero inside a whole record of its file (it runs into the "
                         "end of the file)"};
    }
    return {"1", text + " cannot be read: " + DescribeStatus(status)};
}

// Takes the outcome of reading one text and makes the checks that quotations
// and authors share; returns the text expanded, or nothing when it could not
// be read.
// A quotation is named by its record (with its first words), an author by
// its text.
std::string Subject(const char* what, const TextCheck& check) {
    return std::string(what) == "author" ? "author \"" + check.shown + "\"" : "the quotation";
}

std::optional<ShortText> CheckStoredText(const char* what, int maximum, const IoStatus& status,
                                         const ShortText& stored, bool cut, std::int16_t start,
                                         TextCheck& check) {
    if (!status.Ok()) {
        check.findings.push_back(ReadFailure(what, start, status));
        return std::nullopt;
    }
    check.readable = true;
    check.stored_bytes = stored.Length();
    check.characters = static_cast<long>(FullExpansionLength(stored.View()));
    const ShortText expanded = ExpandText(stored);
    check.shown =
        std::string(what) == "author" ? EscapeText(expanded.View()) : FirstWords(expanded.View());
    if (cut) {
        check.findings.push_back({"4", Subject(what, check) + " has more than " +
                                           std::to_string(maximum) + " bytes before its zero"});
    }
    CheckBytes(Subject(what, check), stored, expanded, check.findings);
    return expanded;
}

TextCheck CheckQuotation(DataSetReader& set, std::int16_t start) {
    TextCheck check;
    ShortText stored;
    bool cut = false;
    const IoStatus status = set.ReadQuotation(start, stored, cut);
    const std::optional<ShortText> read =
        CheckStoredText("quotation", MaxQuotationBytes, status, stored, cut, start, check);
    if (!read) return check;
    const ShortText& expanded = *read;
    const LineCount lines = CountLines(expanded);
    if (lines.forced_cuts > 0) {
        check.findings.push_back(
            {"6", "the quotation cannot be cut into window lines: a piece of " +
                      std::to_string(QuotationLineLength + 1) +
                      " or more characters has no blank among its first " +
                      std::to_string(QuotationLineLength)});
    }
    if (HoldsCodes(stored.View()) && check.characters > MaxCodedExpansion) {
        check.findings.push_back({"cut", "the quotation expands to " +
                                             std::to_string(check.characters) +
                                             " characters; the window shows the first " +
                                             std::to_string(MaxCodedExpansion)});
    }
    return check;
}

TextCheck CheckAuthor(DataSetReader& set, std::int16_t start) {
    TextCheck check;
    ShortText stored;
    bool cut = false;
    const IoStatus status = set.ReadAuthor(start, stored, cut);
    const std::optional<ShortText> read =
        CheckStoredText("author", MaxAuthorBytes, status, stored, cut, start, check);
    if (!read) return check;
    const ShortText& expanded = *read;
    if (expanded.Length() > AuthorFieldWidth) {
        check.findings.push_back({"width", Subject("author", check) + " is " +
                                               std::to_string(expanded.Length()) +
                                               " characters wide; the author field holds " +
                                               std::to_string(AuthorFieldWidth)});
    }
    return check;
}

// The texts of one file, checked once per start record.
class TextChecks {
  public:
    using CheckFunction = TextCheck (*)(DataSetReader&, std::int16_t);

    TextChecks(DataSetReader& set, DataFileRole file, CheckFunction check)
        : set_(set), file_(file), check_(check) {}

    // The findings for a start record, rule 3 included; the text's check, or
    // nothing when the start lies outside the file.
    const TextCheck* Check(std::int16_t start, const char* field, std::vector<Finding>& findings) {
        const std::uint32_t records = set_.State(file_).records;
        if (start < 0 || static_cast<std::uint32_t>(start) >= records) {
            findings.push_back(
                {"3", std::string(field) + " " + std::to_string(start) +
                          (start < 0 ? " is negative"
                                     : " is not below the " + std::to_string(records) +
                                           " whole records of the " + SetFileRole(file_))});
            return nullptr;
        }
        auto [at, fresh] = checks_.try_emplace(start);
        TextCheck* check = &at->second;
        if (fresh) {
            *check = check_(set_, start);
            if (check->readable) {
                ++texts_;
                stored_bytes_ += check->stored_bytes;
                characters_ += check->characters;
            }
        }
        findings.insert(findings.end(), check->findings.begin(), check->findings.end());
        return &*check;
    }

    long Texts() const { return texts_; }
    long StoredBytes() const { return stored_bytes_; }
    long Characters() const { return characters_; }

  private:
    DataSetReader& set_;
    DataFileRole file_;
    CheckFunction check_;
    std::unordered_map<std::int16_t, TextCheck> checks_;  // by start record
    long texts_ = 0;
    long stored_bytes_ = 0;
    long characters_ = 0;
};

}  // namespace

const char CheckUsage[] = "DIR";

const char CheckHelp[] =
    "  check DIR            reports every way the set breaks the rules of the\n"
    "                       data files, record by record, and sums it up\n";

int RunCheck(const Arguments& arguments) {
    return RunOnDriveRoot(arguments, "check", [](FileServices& files, const std::string& drive) {
        return CheckDataSet(files, drive, std::cout);
    });
}

int CheckDataSet(FileServices& files, const std::string& drive, std::ostream& out) {
    DataSetReader set(files);
    set.Open();
    long findings = 0;
    long broken = 0;
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (set.IsOpen(file)) continue;
        out << SetFileRole(file) << ": rule 1: " << SetFileHostName(drive, file)
            << " cannot be opened as vesk300 opens it: " << DescribeStatus(set.State(file).open)
            << '\n';
        ++findings, ++broken;
    }
    const std::uint32_t records =
        set.IsOpen(DataFileRole::Index) ? set.State(DataFileRole::Index).records : 0;
    if (set.IsOpen(DataFileRole::Index) && (records == 0 || records > MaxIndexRecords)) {
        out << "index file: rule 2: it holds " << records << " whole records; "
            << (records == 0 ? "vesk300 needs at least one"
                             : "only the low 16 bits of the count take part in the choice, so "
                               "records from " +
                                   std::to_string(MaxIndexRecords) +
                                   " on are never shown (nor checked) and others are drawn from "
                                   "a smaller range")
            << '\n';
        ++findings, ++broken;
    }
    TextChecks quotations(set, DataFileRole::Quotation, CheckQuotation);
    TextChecks authors(set, DataFileRole::Author, CheckAuthor);
    std::vector<Finding> found;
    const std::uint32_t drawn = std::min<std::uint32_t>(records, MaxIndexRecords);
    for (std::uint32_t record = 0; record < drawn; ++record) {
        found.clear();
        IndexRecord entry;
        const TextCheck* quotation = nullptr;
        if (const IoStatus status = set.ReadIndex(record, entry); !status.Ok()) {
            found.push_back({"1", "cannot be read: " + DescribeStatus(status)});
        } else {
            if (set.IsOpen(DataFileRole::Quotation))
                quotation = quotations.Check(entry.quote_start, "QuoteStart", found);
            if (set.IsOpen(DataFileRole::Author))
                authors.Check(entry.author_start, "AuthorStart", found);
        }
        for (const Finding& finding : found) {
            out << "record " << record;
            if (quotation != nullptr && quotation->readable) out << ' ' << quotation->shown;
            out << ": " << (finding.BreaksARule() ? "rule " : "") << finding.rule << ": "
                << finding.text << '\n';
            if (finding.BreaksARule()) ++broken;
        }
        findings += static_cast<long>(found.size());
    }

    const long stored = quotations.StoredBytes() + authors.StoredBytes();
    const long characters = quotations.Characters() + authors.Characters();
    const std::uint64_t total = set.State(DataFileRole::Index).bytes +
                                set.State(DataFileRole::Quotation).bytes +
                                set.State(DataFileRole::Author).bytes;
    out << "records: " << records << '\n'
        << "quotations: " << quotations.Texts() << " texts, " << quotations.StoredBytes()
        << " bytes stored for " << quotations.Characters() << " characters\n"
        << "authors: " << authors.Texts() << " texts, " << authors.StoredBytes()
        << " bytes stored for " << authors.Characters() << " characters\n"
        << "bytes: " << total << " in the three files (index "
        << set.State(DataFileRole::Index).bytes << ", quotations "
        << set.State(DataFileRole::Quotation).bytes << ", authors "
        << set.State(DataFileRole::Author).bytes << ")\n"
        << "coding: saves " << Percent(characters - stored, characters) << " of the text bytes\n"
        << "findings: " << findings;
    if (findings > 0) {
        out << " (" << broken << (broken == 1 ? " broken rule, " : " broken rules, ")
            << findings - broken
            << (findings - broken == 1 ? " lesser trouble)" : " lesser troubles)");
    }
    out << '\n';
    return broken == 0 ? 0 : 1;
}
