/*
 * Checks a stored set in one pass and prints each finding as a line, then a summary. CheckDataSet
 * reports files that did not open and a bad index size first, then has SetWalk bring it the index
 * records. For a record, CheckStart tests a start and fetches its text, and CheckText adds that
 * text's troubles to a list the record's lines are printed from. The tallies are read after the
 * walk, and the return value depends on broken rules alone.
 */
#include "tools/check_command.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "store/data_set_limits.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_reader.h"
#include "tools/set/set_rules.h"
#include "tools/set/set_walk.h"

namespace {

// part / whole as a percentage with one decimal ("38.5%"); "0.0%" for an
// empty whole.
std::string Percent(long part, long whole) {
    if (whole <= 0) return "0.0%";
    // Works in tenths of a percent, with half of `whole` added to round: 5 of 13 gives (5000 + 6)
    // / 13 = 385, printed as "38.5%".
    const long tenths = (part * 1000 + whole / 2) / whole;
    // The share is negative when the texts take more bytes than characters. The sign is written
    // apart because -5 tenths divided by 10 is 0, which would lose it, and a negative remainder
    // would not give a digit.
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
        // Skips blanks before the next word, then finds the blank that ends it. "Well done is
        // better than" stops at offset 19, after "better". When only blanks are left both searches
        // give npos and `end` becomes the size.
        const std::size_t blank = quotation.find(' ', quotation.find_first_not_of(' ', end));
        end = blank == std::string_view::npos ? quotation.size() : blank;
    }
    std::string words = "\"";
    // The text is cut before it is escaped, so the limit counts the quotation's own characters and
    // no escape is split.
    words += EscapeText(quotation.substr(0, std::min(end, Characters)));
    // The second test is for a long word that ends the quotation: 40 letters without a blank give
    // `end` 40, the full size, yet only 30 are shown.
    if (end < quotation.size() || end > Characters) words += "...";
    words += '"';
    return words;
}

// The troubles of one stored text: rules 4 and 5 and "print" for both files,
// then rule 6 and "cut" for a quotation, "width" for an author. A quotation
// is named by its record (with its first words), an author by its text.
void CheckText(DataFileRole file, std::int16_t start, const StoredText& text,
               std::vector<Trouble>& troubles) {
    const bool quotation = file == DataFileRole::Quotation;
    // An unreadable text gives this one trouble, as there is nothing dependable to test further.
    if (!text.status.Ok()) {
        troubles.push_back(UnreadableText(quotation ? "quotation" : "author", start, text.status));
        return;
    }
    const std::string subject =
        quotation ? "the quotation" : "author \"" + EscapeText(text.expanded) + "\"";
    if (text.cut) {
        troubles.push_back(
            StoredTextTooLong(subject, quotation ? MaxQuotationBytes : MaxAuthorBytes));
    }
    if (text.no_fragment_at > 0) troubles.push_back(NoFragment(subject, text.no_fragment_at));
    // Positions here count from 1, with 0 for none, hence the - 1 for the index. FirstUncuttable
    // below counts from 0, so there a negative value means none.
    if (const int at = FirstControlByte(text.expanded); at > 0) {
        troubles.push_back(NotPrintable(
            subject, at,
            static_cast<std::uint8_t>(text.expanded[static_cast<std::size_t>(at - 1)])));
    }
    if (quotation) {
        if (const int at = FirstUncuttable(text.expanded); at >= 0) {
            troubles.push_back(Uncuttable(text.expanded, at));
        }
        if (ExpansionCut(text.holds_codes, text.characters)) {
            troubles.push_back(ExpansionCutTrouble(text.characters));
        }
    } else if (WiderThanAuthorField(static_cast<long>(text.expanded.size()))) {
        troubles.push_back(WideAuthor(subject, static_cast<long>(text.expanded.size())));
    }
}

// The text a record's field points at, with rule 3 and the text's troubles;
// nothing when the start lies outside the file.
const StoredText* CheckStart(SetWalk& walk, DataFileRole file, const char* field,
                             std::int16_t start, std::vector<Trouble>& troubles) {
    if (auto trouble = StartTrouble(field, start, walk.State(file).records, file)) {
        troubles.push_back(std::move(*trouble));
        return nullptr;
    }
    // Reached only with a start inside the file. CheckDataSet keeps the returned pointer while it
    // has the author's text fetched, so a later call of Text must leave this reference valid.
    const StoredText& text = walk.Text(file, start);
    CheckText(file, start, text, troubles);
    return &text;
}

int RunCheck(const CommandLine& line) {
    // The findings are the output; check reports nothing else.
    return RunOnDriveRoot(line, CheckCommand.name,
                          [](FileServices& files, const std::string& drive, std::ostream& out,
                             std::ostream&) { return CheckDataSet(files, drive, out); });
}

}  // namespace

// The extern declaration in the header gives this const object external linkage and lets RunCheck
// use its name above.
const Command CheckCommand = {
    "check",
    "DIR",
    {},
    "  check DIR            reports every way the set breaks the rules of the\n"
    "                       data files, record by record, and sums it up\n",
    RunCheck,
};

int CheckDataSet(FileServices& files, const std::string& drive, std::ostream& out) {
    SetWalk walk(files);
    long findings = 0;
    // Counts rules only, while `findings` takes in the lesser troubles as well; their difference
    // is printed at the end.
    long broken = 0;
    walk.ForEachUnopened([&](DataFileRole file, const IoStatus& status) {
        out << SetFileRole(file) << ": rule 1: " << SetFileHostName(drive, file)
            << " cannot be opened as vesk300 opens it: " << DescribeStatus(status) << '\n';
        ++findings, ++broken;
    });
    const std::uint64_t records = walk.Records();
    // An index that did not open has its finding already, and its size would say nothing about
    // rule 2.
    if (walk.IsOpen(DataFileRole::Index)) {
        if (const auto trouble = IndexSizeTrouble(records)) {
            out << "index file: rule 2: " << trouble->text << '\n';
            ++findings, ++broken;
        }
    }
    std::vector<Trouble> found;
    walk.ForEachRecord([&](std::uint32_t record, const IoStatus& status, const IndexRecord& entry) {
        found.clear();
        const StoredText* quotation = nullptr;
        if (!status.Ok()) {
            // A record that cannot be read goes under rule 1 and counts as broken. Its fields are
            // not looked at.
            found.push_back({"1", false, 0, 0, "cannot be read: " + DescribeStatus(status)});
        } else {
            // A file that did not open was reported once above; without this test it would bring
            // up findings again for the records.
            if (walk.IsOpen(DataFileRole::Quotation)) {
                quotation = CheckStart(walk, DataFileRole::Quotation, "QuoteStart",
                                       entry.quote_start, found);
            }
            if (walk.IsOpen(DataFileRole::Author)) {
                CheckStart(walk, DataFileRole::Author, "AuthorStart", entry.author_start, found);
            }
        }
        // Printed after both texts are checked, so findings about the author also carry the
        // quotation's first words.
        for (const Trouble& finding : found) {
            out << "record " << record;
            // The pointer is null when the start was bad, and an unreadable text has no words to
            // show.
            if (quotation != nullptr && quotation->status.Ok()) {
                out << ' ' << FirstWords(quotation->expanded);
            }
            out << ": " << (finding.lesser ? "" : "rule ") << finding.rule << ": " << finding.text
                << '\n';
            if (!finding.lesser) ++broken;
        }
        findings += static_cast<long>(found.size());
    });

    const TextTally& quotations = walk.Tally(DataFileRole::Quotation);
    const TextTally& authors = walk.Tally(DataFileRole::Author);
    // Stored bytes leave out the padding, so the saving measures the coding alone: 200 characters
    // in 150 bytes print as 25.0%. The file sizes below include everything.
    const long stored = quotations.stored_bytes + authors.stored_bytes;
    const long characters = quotations.characters + authors.characters;
    const std::uint64_t total = walk.State(DataFileRole::Index).bytes +
                                walk.State(DataFileRole::Quotation).bytes +
                                walk.State(DataFileRole::Author).bytes;
    out << "records: " << records << '\n'
        << "quotations: " << quotations.texts << " texts, " << quotations.stored_bytes
        << " bytes stored for " << quotations.characters << " characters\n"
        << "authors: " << authors.texts << " texts, " << authors.stored_bytes
        << " bytes stored for " << authors.characters << " characters\n"
        << "bytes: " << total << " in the three files (index "
        << walk.State(DataFileRole::Index).bytes << ", quotations "
        << walk.State(DataFileRole::Quotation).bytes << ", authors "
        << walk.State(DataFileRole::Author).bytes << ")\n"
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
