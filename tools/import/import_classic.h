// ClassicEntries: the entries of a classic "%"-separated quotation file, each
// made into a quotation and an author that vesk-data pack stores, or left out
// with the reason why.
//
// It takes the file's lines as ImportReader reads them (tools/import/import_reader.h)
// and holds only the entry being read. Then:
// - Backspace overstrikes read as the characters that stay
//   (tools/import/import_overstrike.h).
// - A separator is a line holding "%" alone, blanks and tabs after it
//   allowed. The lines between two separators are an entry; lines of nothing
//   but blanks and tabs at its start and end are not part of it, and a stretch
//   of nothing but such lines is no entry at all.
// - The attribution: the last line of the entry that, after its indent
//   (blanks and tabs), starts with "--" or an em dash (or a horizontal bar),
//   when the lines after it follow it with no empty line between and are
//   indented at least as deep as it and deeper than nothing (tabs count to
//   the next multiple of 8 columns). Its author is what follows the dashes
//   and blanks, with the lines after it joined on with one blank each. A line
//   whose text also ends in dashes ("-- I have seen the FUN --") frames its
//   text and is quotation. An entry without an attribution line whose last
//   line ends in two blanks or more, or a tab, then dashes and a name
//   ("\"Deja vu all over again.\"   -- Yogi Berra") has that name for author.
// - The quotation: the other lines, each without the blanks and tabs at its
//   ends, non-empty ones joined with one blank.
// - Characters: a tab is one blank; any other character outside printable
//   ASCII is spelt by the rules of the entry's language where it has one
//   (tools/import/import_language.h), else takes its ASCII form
//   (tools/import/import_ascii.h), before the lines lose the blanks at their ends.
// - A left out entry has a reason: a control character (anything below a
//   blank other than a tab and a backspace, DEL, the C1 controls), a
//   character with no ASCII form, no quotation, a quotation over 255
//   characters (or an entry of more than MaxHeldEntryBytes bytes of text, or
//   a line of more than MaxImportLineBytes), a quotation that the window
//   cannot cut into lines (a run of 39 non-blanks, or of 38 that does not end
//   it), a picture (tools/import/import_picture.h), an author that does not fit the
//   author field even cut where the name ends (tools/import/import_author.h).
// Whatever is kept is a quotation and author that pack takes without
// refusal or warning, judged with pack's own limits, line cut and coding.
// (Duplicates are the caller's to find: ImportFate::Duplicate.)
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/import/import_reader.h"

inline constexpr std::size_t MaxHeldEntryBytes = 65536;

enum class ImportFate {
    Kept,
    ControlCharacter,
    NoAsciiForm,
    NoQuotation,
    QuotationTooLong,
    UnbreakableRun,
    Picture,
    AuthorTooLong,
    Duplicate,
};
inline constexpr int ImportFateCount = 9;

// What import changed that a reader of the file would miss.
enum class ImportChange {
    SpeltInAscii,
    Overstrikes,
    AuthorCut,
};
inline constexpr int ImportChangeCount = 3;

struct ImportedChange {
    ImportChange kind;
    std::string text;  // "made ASCII: ä as ae", "author cut to ..."
};

// A character spelt in ASCII, and how.
struct SpeltCharacter {
    char32_t character;
    std::string form;
};

struct ImportedEntry {
    long first_line = 0;  // the line number (from 1) of the entry's first line
    std::string quotation;
    std::string author;
    ImportFate fate = ImportFate::Kept;
    std::string reason;  // why it is left out: empty when kept
    std::vector<ImportedChange> changes;
    // Each character spelt, once for each way (a capital may take two), in
    // order of first use.
    std::vector<SpeltCharacter> spelt;
};

using ImportedEntryFunction = std::function<void(const ImportedEntry&)>;

class ClassicEntries {
  public:
    // Hands each entry to `take` as soon as it is read; `language` is an ISO
    // 639-1 code or empty.
    ClassicEntries(std::string language, ImportedEntryFunction take);

    void TakeLine(const ImportLine& line);
    // The end of the file: hands over the last entry.
    void End();

  private:
    struct HeldLine {
        std::size_t offset;  // in held_
        std::size_t size;
        long number;
        bool after_empty;  // an empty line comes before it in the entry
    };

    std::string_view Text(const HeldLine& line) const {
        return std::string_view{held_}.substr(line.offset, line.size);
    }
    void Finish();
    void Clear();

    std::string language_;
    ImportedEntryFunction take_;
    std::string held_;  // the text of the entry's lines
    std::vector<HeldLine> lines_;
    std::vector<long> overstruck_;  // lines with overstrikes
    bool after_empty_ = false;
    long first_line_ = 0;
    long last_line_ = 0;
    // Too much to hold: the entry is left out.
    bool overlong_ = false;
    long long longest_line_bytes_ = 0;
    long longest_line_ = 0;
    std::string read_;  // a line as its overstrikes read
};

// Every entry of `bytes`, read as ImportReader reads a file.
void ImportClassic(std::string_view bytes, const ImportedEntryFunction& take,
                   const std::string& language = {}, const std::string& encoding = {});
