#include "tools/import/import_classic.h"

#include <algorithm>

#include "base/short_text.h"
#include "base/utf8.h"
#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/minimal_coding.h"
#include "tools/collection/collection_text.h"
#include "tools/collection/line_reader.h"
#include "tools/import/import_ascii.h"
#include "tools/import/import_charset.h"
#include "tools/set/set_rules.h"

namespace {

struct Line {
    std::string_view text;
    int number;
    bool after_empty;  // an empty line (blanks and tabs at most) comes before it in the entry
};

constexpr int TabWidth = 8;

bool Blank(char c) { return c == ' ' || c == '\t'; }

bool BlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), Blank); }

bool Separator(std::string_view line) {
    return line.starts_with('%') &&
           std::all_of(line.begin() + 1, line.end(), [](char c) { return Blank(c) || c == '\r'; });
}

// The columns a line's indent takes; `line` starts at its first other character.
int Indent(std::string_view& line) {
    int width = 0;
    while (!line.empty() && Blank(line.front())) {
        width = line.front() == '\t' ? (width / TabWidth + 1) * TabWidth : width + 1;
        line.remove_prefix(1);
    }
    return width;
}

constexpr std::string_view ByteOrderMark = "\ufeff";

// The texts of one entry as they are made ASCII, with the first fault met
// and the characters transliterated on the way.
class EntryText {
  public:
    // Appends the ASCII form of line `number`, less the blanks at its ends, to
    // `text`, after one blank when neither is empty. Does nothing once a fault
    // is met.
    void Append(std::string_view line, int number, std::string& text) {
        if (fate_ != ImportFate::Kept) return;
        piece_.clear();
        std::size_t at = 0;
        while (at < line.size()) {
            const auto byte = static_cast<unsigned char>(line[at]);
            if (byte >= ' ' && byte < 0x7F) {
                piece_ += static_cast<char>(byte);
                ++at;
                continue;
            }
            if (byte == '\t') {
                piece_ += ' ';
                ++at;
                continue;
            }
            const std::size_t start = at;
            const char32_t c = NextCharacter(line, at);
            const std::string on_line = " on line " + std::to_string(number);
            if (ControlCharacter(c)) {
                Fault(ImportFate::ControlCharacter,
                      CharacterName(c, {}) + on_line + "; only a tab is taken");
                return;
            }
            const AsciiForm form = AsciiFormOf(c);
            if (form.kind == AsciiKind::None) {
                Fault(ImportFate::NoAsciiForm, CharacterName(c, line.substr(start, at - start)) +
                                                   on_line + " has no ASCII form");
                return;
            }
            if (form.kind == AsciiKind::Transliterated) Transliterated(c, form.text);
            piece_ += form.text;
        }
        std::string_view kept = piece_;
        while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        if (kept.empty()) return;
        if (!text.empty()) text += ' ';
        text += kept;
    }

    ImportFate Fate() const { return fate_; }
    std::string TakeReason() { return std::move(reason_); }
    // "é as e, ™ as (TM)", in order of first use; empty for none.
    const std::string& TransliteratedList() const { return transliterated_; }

  private:
    void Fault(ImportFate fate, std::string reason) {
        fate_ = fate;
        reason_ = std::move(reason);
    }

    void Transliterated(char32_t c, std::string_view form) {
        if (std::find(seen_.begin(), seen_.end(), c) != seen_.end()) return;
        seen_.push_back(c);
        if (!transliterated_.empty()) transliterated_ += ", ";
        AppendUtf8(transliterated_, c);
        transliterated_ += " as ";
        transliterated_ += form;
    }

    ImportFate fate_ = ImportFate::Kept;
    std::string reason_;
    std::string piece_;
    std::vector<char32_t> seen_;
    std::string transliterated_;
};

std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

std::size_t CodedSize(std::string_view author) { return MinimalCoding(author).size(); }

std::string CodedSizeText(std::string_view author) {
    return std::to_string(CodedSize(author)) + " bytes coded";
}

// Judges the entry's texts as pack would, cutting a long author where that
// is enough.
void Judge(ImportedEntry& entry, bool attributed) {
    const std::string& quotation = entry.quotation;
    if (quotation.empty()) {
        entry.fate = ImportFate::NoQuotation;
        entry.reason = attributed ? "nothing but an attribution" : "nothing but blanks";
        return;
    }
    if (static_cast<long>(quotation.size()) > MaxQuotationBytes) {
        entry.fate = ImportFate::QuotationTooLong;
        entry.reason = "quotation of " + std::to_string(quotation.size()) +
                       " characters; at most " + std::to_string(MaxQuotationBytes) + " fit";
        return;
    }
    if (const LineCount lines = CountLines(ShortText(quotation)); lines.forced_cuts > 0) {
        // A run of 38 non-blanks or more always starts the line it is cut in.
        const std::string_view rest =
            std::string_view{quotation}.substr(static_cast<std::size_t>(lines.first_forced));
        const std::string_view run = rest.substr(0, rest.find(' '));
        entry.fate = ImportFate::UnbreakableRun;
        entry.reason =
            "the window cannot cut the quotation into lines of " +
            std::to_string(QuotationLineLength) + ": " + Quoted(run.substr(0, 24)) +
            (run.size() > 24 ? "..." : "") + " has " + std::to_string(run.size()) +
            " characters without a blank" +
            (run.size() == static_cast<std::size_t>(QuotationLineLength) ? " and does not end it"
                                                                         : "");
        return;
    }
    const auto fits = [](std::string_view author) {
        return static_cast<long>(CodedSize(author)) <= MaxAuthorBytes;
    };
    if (fits(entry.author)) return;
    const std::string at_most = "; at most " + std::to_string(MaxAuthorBytes) + " fit";
    std::string_view head = entry.author;
    for (std::size_t comma; (comma = head.rfind(", ")) != std::string_view::npos;) {
        head = head.substr(0, comma);
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
        if (!head.empty() && fits(head)) {
            entry.changes.push_back("author cut to " + Quoted(head) + " (" + Quoted(entry.author) +
                                    " needs " + CodedSizeText(entry.author) + at_most + ")");
            entry.author = std::string(head);
            return;
        }
    }
    entry.fate = ImportFate::AuthorTooLong;
    entry.reason = "author " + Quoted(entry.author) + " needs " + CodedSizeText(entry.author);
    if (head.size() < entry.author.size()) {
        entry.reason += ", and " + CodedSizeText(head) + " cut to " + Quoted(head);
    }
    entry.reason += at_most;
}

// Hands the entry in `lines` (its lines with text) to `take`, when there is
// one, and clears `lines`.
void FinishEntry(std::vector<Line>& lines, const ImportedEntryFunction& take) {
    if (lines.empty()) return;
    // The attribution: the last line that starts with dashes, when the lines
    // that follow it directly, up to the end, are indented at least as deep.
    std::size_t attribution = lines.size();
    int attribution_indent = 0;
    for (std::size_t i = lines.size(); i-- > 0;) {
        std::string_view text = lines[i].text;
        const int indent = Indent(text);
        if (AttributionDash(text) > 0) {
            attribution = i;
            attribution_indent = indent;
            break;
        }
        if (indent == 0 || lines[i].after_empty) break;
    }
    for (std::size_t i = attribution + 1; i < lines.size(); ++i) {
        std::string_view text = lines[i].text;
        if (Indent(text) < attribution_indent) attribution = lines.size();
    }

    ImportedEntry entry;
    entry.first_line = lines.front().number;
    EntryText texts;
    for (std::size_t i = 0; i < std::min(attribution, lines.size()); ++i) {
        texts.Append(lines[i].text, lines[i].number, entry.quotation);
    }
    if (attribution < lines.size()) {
        std::string_view text = lines[attribution].text;
        Indent(text);
        texts.Append(AfterDashes(text), lines[attribution].number, entry.author);
        for (std::size_t i = attribution + 1; i < lines.size(); ++i) {
            texts.Append(lines[i].text, lines[i].number, entry.author);
        }
    }
    entry.fate = texts.Fate();
    if (entry.fate != ImportFate::Kept) {
        entry.reason = texts.TakeReason();
    } else {
        Judge(entry, attribution < lines.size());
    }
    if (entry.fate == ImportFate::Kept && !texts.TransliteratedList().empty()) {
        entry.changes.insert(entry.changes.begin(), "made ASCII: " + texts.TransliteratedList());
    }
    take(entry);
    lines.clear();
}

}  // namespace

void ImportClassic(std::string_view text, const ImportedEntryFunction& take) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    // Only lines with text are kept: empty ones count only as a gap.
    std::vector<Line> lines;
    bool after_empty = false;
    ForEachLine(text, [&](std::string_view line, int number) {
        if (Separator(line)) {
            FinishEntry(lines, take);
        } else if (BlankLine(line)) {
            after_empty = true;
            return;
        } else {
            lines.push_back({line, number, after_empty && !lines.empty()});
        }
        after_empty = false;
    });
    FinishEntry(lines, take);
}
