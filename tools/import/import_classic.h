// ImportClassic: the entries of a classic "%"-separated quotation file, each
// made into a quotation and an author that vesk-data pack stores, or left out
// with the reason why.
//
// The text is split into lines at LF, after a byte order mark at its start;
// a line loses a CR before its LF. Then:
// - A separator is a line holding "%" alone, blanks, tabs and CR after it
//   allowed. The lines between two separators are an entry; lines of nothing
//   but blanks and tabs at its start and end are not part of it, and a stretch
//   of nothing but such lines is no entry at all.
// - The attribution: the last line of the entry that, after its indent
//   (blanks and tabs), starts with "--" or an em dash (or a horizontal bar),
//   when the lines after it follow it with no empty line between and are
//   indented at least as deep as it and deeper than nothing (tabs count to
//   the next multiple of 8 columns). Its author is what follows the dashes
//   and blanks, with the lines after it joined on with one blank each.
// - The quotation: the other lines, each without the blanks and tabs at its
//   ends, non-empty ones joined with one blank.
// - Characters: a tab is one blank; any other character outside printable
//   ASCII takes its ASCII form (tools/import/import_ascii.h) before the lines lose
//   the blanks at their ends.
// - A left out entry has a reason: a control character (anything below a
//   blank other than a tab, DEL, the C1 controls), a character with no ASCII
//   form, no quotation, a quotation over 255 characters, a quotation that
//   the window cannot cut into lines (a run of 39 non-blanks, or of 38 that
//   does not end it), an author that needs more than 39 bytes once coded. An
//   author too long is first cut before its last ", " parts (a title after a
//   name), keeping as many as fit; only when none do is the entry left out.
// Whatever is kept is a quotation and author that pack takes without
// refusal, judged with pack's own limits, line cut and coding; nothing that
// pack would take is left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ImportFate {
    Kept,
    ControlCharacter,
    NoAsciiForm,
    NoQuotation,
    QuotationTooLong,
    UnbreakableRun,
    AuthorTooLong,
};
inline constexpr int ImportFateCount = 7;

struct ImportedEntry {
    int first_line = 0;  // the line number (from 1) of the entry's first line
    std::string quotation;
    std::string author;
    ImportFate fate = ImportFate::Kept;
    std::string reason;                // why it is left out: empty when kept
    std::vector<std::string> changes;  // what import changed that a reader would miss
};

using ImportedEntryFunction = std::function<void(const ImportedEntry&)>;

// Hands each entry of `text` to `take`, in order, as soon as it is read: only
// the entry being read is held. `text` is valid UTF-8 (tools/import/import_charset.h).
void ImportClassic(std::string_view text, const ImportedEntryFunction& take);
