/*
 * Turns a stream of lines into entries and hands each to a callback once it is complete. TakeLine
 * gathers an entry's text in one buffer until a separator, or End at the close of the file, calls
 * Finish. Finish tells quotation from author while the lines are still raw, has AsciiTexts convert
 * both, judges the result and calls take_, for entries left out as well as those kept. Clear then
 * readies the state, where a first_line_ of 0 means that no entry has begun. End has to follow the
 * last TakeLine, or an entry without a separator after it is lost.
 */
#include "tools/import/import_classic.h"

#include <algorithm>

#include "store/data_set_limits.h"
#include "tools/collection/collection_text.h"
#include "tools/import/import_ascii.h"
#include "tools/import/import_author.h"
#include "tools/import/import_charset.h"
#include "tools/import/import_language.h"
#include "tools/import/import_overstrike.h"
#include "tools/import/import_picture.h"
#include "tools/import/import_shown.h"
#include "tools/set/set_rules.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

bool BlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), Blank); }

bool Separator(std::string_view line) { return line.starts_with('%') && BlankLine(line.substr(1)); }

// The columns a line's indent takes; `line` starts at its first other character.
int Indent(std::string_view& line) {
    // The width runs on from blank to blank because a tab's width depends on the column it starts
    // in.
    int width = 0;
    while (!line.empty() && Blank(line.front())) {
        width = ColumnAfter(line.front(), width);
        line.remove_prefix(1);
    }
    return width;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

constexpr std::string_view EmDash = "\u2014";
constexpr std::string_view HorizontalBar = "\u2015";

bool EndsInDashes(std::string_view text) {
    return text.ends_with("--") || text.ends_with(EmDash) || text.ends_with(HorizontalBar);
}

// A line of dashes that frames text ("-- I have seen the FUN --"): quotation.
bool Framed(std::string_view text) {
    const std::string_view inside = Trimmed(AfterDashes(text));
    // Dashes with nothing after them frame nothing, so a bare "--" is not framed.
    return !inside.empty() && EndsInDashes(inside);
}

// Where an attribution at the end of `line` starts (its dashes, after two
// blanks or more or a tab, after text), or npos for none.
std::size_t InlineAttribution(std::string_view line) {
    // A later match replaces an earlier one, so the last attribution on the line wins.
    std::size_t found = std::string_view::npos;
    for (std::size_t at = 1; at < line.size(); ++at) {
        const std::string_view rest = line.substr(at);
        if (AttributionDash(rest) == 0) continue;
        std::size_t gap = at;
        bool tab = false;
        while (gap > 0 && Blank(line[gap - 1])) tab = line[--gap] == '\t' || tab;
        if (gap == 0 || (at - gap < 2 && !tab)) continue;
        const std::string_view name = Trimmed(AfterDashes(rest));
        if (!name.empty() && !EndsInDashes(name)) found = at;
    }
    return found;
}

bool CombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// The texts of one entry as they are made ASCII, with the first fault met
// and the characters spelt on the way.
class AsciiTexts {
  public:
    // Keeps a reference, so the language string has to outlive this object.
    explicit AsciiTexts(const std::string& language) : language_(language) {}

    // Appends the ASCII form of line `number`, less the blanks at its ends, to
    // `text`, after one blank when neither is empty. Does nothing once a fault
    // is met.
    void Append(std::string_view line, long number, std::string& text) {
        if (fate_ != ImportFate::Kept) return;
        piece_.clear();
        char32_t before = 0;
        std::size_t at = 0;
        while (at < line.size()) {
            // Printable ASCII with no combining mark after it stands as it is.
            if (const auto byte = static_cast<unsigned char>(line[at]);
                byte >= ' ' && byte < 0x7F &&
                (at + 1 == line.size() || static_cast<unsigned char>(line[at + 1]) < 0x80)) {
                piece_ += static_cast<char>(byte);
                // The language rules look at the character before, so this short path has to
                // record it as well.
                before = byte;
                ++at;
                continue;
            }
            const std::size_t start = at;
            char32_t c = NextCharacter(line, at);
            if (c < 0x80 && CombiningMark(CharacterAt(line, at))) {
                std::size_t past_mark = at;
                const char32_t mark = NextCharacter(line, past_mark);
                if (const char32_t letter = ComposedLetter(language_, c, mark); letter != 0) {
                    c = letter;
                    at = past_mark;
                }
            }
            if (c >= ' ' && c < 0x7F) {
                piece_ += static_cast<char>(c);
            } else if (c == '\t') {
                piece_ += ' ';
            } else if (ControlCharacter(c)) {
                Fault(ImportFate::ControlCharacter,
                      CharacterName(c, {}) + OnLine(number) + "; only a tab is taken");
                // The piece read so far is dropped, while text from earlier lines stays in the
                // entry. The fate set by Fault makes later calls return at once, so the first
                // fault is the one reported.
                return;
            } else if (std::string spelling =
                           LanguageSpelling(language_, c, before, CharacterAt(line, at));
                       !spelling.empty()) {
                Spelt(c, spelling);
                piece_ += spelling;
            } else {
                const AsciiForm form = AsciiFormOf(c);
                if (form.kind == AsciiKind::None) {
                    Fault(ImportFate::NoAsciiForm,
                          CharacterName(c, line.substr(start, at - start)) + OnLine(number) +
                              " has no ASCII form");
                    return;
                }
                // Only transliterations are noted as changes; curly quotes and the like turn into
                // ASCII silently.
                if (form.kind == AsciiKind::Transliterated) Spelt(c, form.text);
                piece_ += form.text;
            }
            before = c;
        }
        // Trimming waits until after the conversion because a no-break space becomes a blank only
        // there. A line that shrinks to nothing adds no joining blank.
        const std::string_view kept = Trimmed(piece_);
        if (kept.empty()) return;
        if (!text.empty()) text += ' ';
        text += kept;
    }

    ImportFate Fate() const { return fate_; }
    // Moves the reason out, so it can be asked for once; TakeSpelt works the same way.
    std::string TakeReason() { return std::move(reason_); }
    std::vector<SpeltCharacter> TakeSpelt() { return std::move(spelt_); }

  private:
    static std::string OnLine(long number) { return " on line " + std::to_string(number); }

    void Fault(ImportFate fate, std::string reason) {
        fate_ = fate;
        reason_ = std::move(reason);
    }

    void Spelt(char32_t c, std::string_view form) {
        const auto same = [c, form](const SpeltCharacter& spelt) {
            return spelt.character == c && spelt.form == form;
        };
        // The form counts as well as the character, so a capital spelt both "Ae" and "AE" is
        // listed twice.
        if (std::find_if(spelt_.begin(), spelt_.end(), same) != spelt_.end()) return;
        spelt_.push_back({c, std::string(form)});
    }

    const std::string& language_;
    ImportFate fate_ = ImportFate::Kept;
    std::string reason_;
    std::string piece_;
    std::vector<SpeltCharacter> spelt_;
};

std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

std::string SpeltText(const std::vector<SpeltCharacter>& spelt) {
    std::string text = "made ASCII: ";
    for (std::size_t i = 0; i < spelt.size(); ++i) {
        if (i > 0) text += ", ";
        text += ShownCharacter(spelt[i].character) + " as " + spelt[i].form;
    }
    return text;
}

std::string LinesText(const std::vector<long>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    return text;
}

// Judges the entry's quotation by the set's rules, as pack does, and whether
// it is a picture.
void JudgeQuotation(ImportedEntry& entry, bool attributed,
                    const std::vector<PictureLine>& quotation_lines) {
    const std::string& quotation = entry.quotation;
    if (quotation.empty()) {
        entry.fate = ImportFate::NoQuotation;
        entry.reason = attributed ? "no quotation, nothing but an attribution"
                                  : "no quotation, nothing but blanks";
        return;
    }
    // The order of the tests picks the reason given: a drawing that is also too long is reported
    // as too long. The length counts ASCII characters, after an ellipsis has become three.
    if (auto trouble = QuotationLengthTrouble(static_cast<long>(quotation.size()))) {
        entry.fate = ImportFate::QuotationTooLong;
        entry.reason = std::move(trouble->text);
        return;
    }
    // A negative position means that every run of non-blanks can be cut into lines.
    if (const int at = FirstUncuttable(quotation); at >= 0) {
        entry.fate = ImportFate::UnbreakableRun;
        entry.reason = Uncuttable(quotation, at).text;
        return;
    }
    if (std::string picture = PictureReason(quotation_lines); !picture.empty()) {
        entry.fate = ImportFate::Picture;
        entry.reason = std::move(picture);
    }
}

void JudgeAuthor(ImportedEntry& entry) {
    const FittedAuthor fitted = FitAuthor(entry.author);
    if (fitted.fit == AuthorFit::Fits) return;
    // Worded now, while entry.author still holds the whole name that the message quotes.
    const std::string why = Quoted(entry.author) + ' ' + AuthorExcess(entry.author);
    if (fitted.fit == AuthorFit::Cut) {
        // A cut is a change and not a fault, so the fate stays Kept.
        entry.changes.push_back({ImportChange::AuthorCut, "author cut to " + Quoted(fitted.text) +
                                                              " where the name ends (" + why +
                                                              "; " + AuthorLimits() + ")"});
        entry.author = std::string(fitted.text);
        return;
    }
    entry.fate = ImportFate::AuthorTooLong;
    entry.reason = "author " + why + ", and no cut where the name ends fits; " + AuthorLimits();
}

}  // namespace

ClassicEntries::ClassicEntries(std::string language, ImportedEntryFunction take)
    : language_(std::move(language)), take_(std::move(take)) {}

void ClassicEntries::TakeLine(const ImportLine& line) {
    std::string_view text = line.text;
    // When more is not 0, text holds just the start of the line and more counts the bytes left
    // off. Such a line is never taken for a separator or an empty line, as its end is unknown.
    const bool whole = line.more == 0;
    const bool overstruck = whole && ReadOverstrikes(text, read_);
    // The view now points into read_, which stays untouched until the text is copied to held_
    // below.
    if (overstruck) text = read_;
    if (whole && Separator(text)) {
        Finish();
        after_empty_ = false;
        return;
    }
    if (whole && BlankLine(text)) {
        after_empty_ = true;
        return;
    }
    // Set by the first line that is neither a separator nor empty, so leading empty lines do not
    // count.
    if (first_line_ == 0) first_line_ = line.number;
    last_line_ = line.number;
    const long long bytes = static_cast<long long>(text.size()) + line.more;
    if (bytes > longest_line_bytes_) {
        longest_line_bytes_ = bytes;
        longest_line_ = line.number;
    }
    // Once set, this holds until Clear. Lines that follow are no longer stored, but they still
    // move last_line_ and the longest line, which the reason needs. With lines of 999 bytes, 65
    // make 64935 and fit; the next would make 65934, over 65536.
    if (!whole || held_.size() + text.size() > MaxHeldEntryBytes) overlong_ = true;
    if (!overlong_) {
        if (overstruck) overstruck_.push_back(line.number);
        // The offset is the size of held_ before the text is added, so this has to come before the
        // append. Offsets are kept and not views because held_ may move in memory as it grows. An
        // empty line above the entry's first line is ignored.
        lines_.push_back({held_.size(), text.size(), line.number, after_empty_ && !lines_.empty()});
        held_ += text;
    }
    after_empty_ = false;
}

void ClassicEntries::End() { Finish(); }

// Leaves after_empty_ alone; TakeLine resets it at each separator and each stored line.
void ClassicEntries::Clear() {
    held_.clear();
    lines_.clear();
    overstruck_.clear();
    first_line_ = last_line_ = 0;
    overlong_ = false;
    longest_line_bytes_ = 0;
    longest_line_ = 0;
}

void ClassicEntries::Finish() {
    // Two separators in a row, or End right after one, hand over nothing.
    if (first_line_ == 0) return;
    ImportedEntry entry;
    entry.first_line = first_line_;
    if (overlong_) {
        entry.fate = ImportFate::QuotationTooLong;
        const std::string at_most =
            "; at most " + std::to_string(MaxQuotationBytes) + " characters fit";
        // Blames a single line when it alone passes the line limit, otherwise the entry's whole
        // range of lines.
        entry.reason = longest_line_bytes_ > static_cast<long long>(MaxImportLineBytes)
                           ? "line " + std::to_string(longest_line_) + " has " +
                                 std::to_string(longest_line_bytes_) + " bytes" + at_most
                           : "lines " + std::to_string(first_line_) + " to " +
                                 std::to_string(last_line_) + " hold more than " +
                                 std::to_string(MaxHeldEntryBytes) + " bytes" + at_most;
        take_(entry);
        Clear();
        return;
    }
    // The attribution: the last line that starts with dashes, when the lines
    // that follow it directly, up to the end, are indented at least as deep.
    const std::size_t count = lines_.size();
    std::size_t attribution = count;
    int attribution_indent = 0;
    // Walks up from the last line past indented lines that might continue an author. An unindented
    // line or one after a gap stops the search, but the dashes are tested first, so an attribution
    // may itself stand at the margin or follow an empty line.
    for (std::size_t i = count; i-- > 0;) {
        std::string_view text = Text(lines_[i]);
        const int indent = Indent(text);
        if (AttributionDash(text) > 0) {
            if (!Framed(text)) {
                attribution = i;
                attribution_indent = indent;
            }
            // A framed line ends the search too: dashes further up would no longer be the last.
            break;
        }
        if (indent == 0 || lines_[i].after_empty) break;
    }
    // The depth to compare with is known only now. In "\t\t-- Name\n\tnot the author" the indents
    // are 16 and 8, so the dashes go back to being quotation by setting attribution to count, the
    // value for none.
    for (std::size_t i = attribution + 1; i < count; ++i) {
        std::string_view text = Text(lines_[i]);
        if (Indent(text) < attribution_indent) attribution = count;
    }
    // Or at the end of the last line.
    std::size_t inline_at = std::string_view::npos;
    // lines_ is not empty here: an entry that has begun and is not overlong has stored at least
    // its first line.
    if (attribution == count) inline_at = InlineAttribution(Text(lines_.back()));

    AsciiTexts texts(language_);
    std::vector<PictureLine> quotation_lines;
    for (std::size_t i = 0; i < std::min(attribution, count); ++i) {
        std::string_view text = Text(lines_[i]);
        if (i + 1 == count && inline_at != std::string_view::npos) text = text.substr(0, inline_at);
        texts.Append(text, lines_[i].number, entry.quotation);
        // The picture test gets the raw line with its indent, since the joined quotation has lost
        // the layout. These views point into held_ and are good until Clear.
        quotation_lines.push_back({text, lines_[i].number});
    }
    if (attribution < count) {
        std::string_view text = Text(lines_[attribution]);
        // Called only to strip the indent, so that the text starts at its dashes.
        Indent(text);
        texts.Append(AfterDashes(text), lines_[attribution].number, entry.author);
        for (std::size_t i = attribution + 1; i < count; ++i) {
            texts.Append(Text(lines_[i]), lines_[i].number, entry.author);
        }
    } else if (inline_at != std::string_view::npos) {
        texts.Append(AfterDashes(Text(lines_.back()).substr(inline_at)), lines_.back().number,
                     entry.author);
    }
    // A fault in the author's characters counts as much as one in the quotation, and either comes
    // before the set's rules.
    entry.fate = texts.Fate();
    if (entry.fate != ImportFate::Kept) {
        entry.reason = texts.TakeReason();
    } else {
        // Whether there was an attribution changes only the wording for an empty quotation.
        JudgeQuotation(entry, attribution < count || inline_at != std::string_view::npos,
                       quotation_lines);
    }
    if (entry.fate == ImportFate::Kept) {
        entry.spelt = texts.TakeSpelt();
        if (!entry.spelt.empty()) {
            entry.changes.push_back({ImportChange::SpeltInAscii, SpeltText(entry.spelt)});
        }
        if (!overstruck_.empty()) {
            entry.changes.push_back(
                {ImportChange::Overstrikes,
                 "overstrikes read as the characters that stay on " + LinesText(overstruck_)});
        }
        // Comes last, so an entry that fails here already carries the changes noted above.
        JudgeAuthor(entry);
    }
    // The entry is a local variable, so a callback that wants to keep it has to copy it.
    take_(entry);
    Clear();
}

void ImportClassic(std::string_view bytes, const ImportedEntryFunction& take,
                   const std::string& language, const std::string& encoding) {
    ImportReader reader(bytes, encoding);
    // A reader that does not start, or reports no text, yields no entries and no call.
    if (!reader.Start() || !reader.Text()) return;
    ClassicEntries entries(language, take);
    ImportLine line;
    while (reader.Next(line)) entries.TakeLine(line);
    // Hands over an entry that runs to the end of the file without a closing separator.
    entries.End();
}
