// PackLoop: collection texts read in order and laid out as one set, entry
// by entry, as vesk-data pack does it; the tests and the fuzz targets drive
// the same loop through PackText.
//
// Each text is read a line at a time (tools/collection/line_reader.h) and its
// entries laid out in that order (tools/set/build_data_set.h), holding no
// more than the set being built and the entry being read, so that its memory
// is bounded whatever the input. Refusals and warnings go to `report` as
// NAME:LINE:COLUMN: text (NAME:LINE: for a line as a whole, "warning: "
// before a warning's text), in the order of their places, each as soon as
// its entry is read; so does a text that cannot be read.
//
// A set has room for only so much. Without `fit`, the 65,536th entry read,
// or the first entry that finds no room, is refused and ends the reading.
// With `fit`, the entries are packed in order while they fit; the rest are
// read only to be counted (LeftOut). With a sample's seed (fit is then
// implied), the entries that fill the set are chosen at random among all
// those read (tools/set/pack_sample.h) and laid out by Finish, in the order
// they were read.
//
// No entry that can be stored has a line longer than MaxEntryLineBytes: read
// through a LineReader given that length, such a line is refused at once,
// with or without `fit`, and ends the reading, so that an input that never
// ends its line (/dev/zero) ends all the same.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/collection/line_reader.h"
#include "tools/set/build_data_set.h"
#include "tools/set/data_set_files.h"
#include "tools/set/pack_sample.h"

class PackLoop {
  public:
    PackLoop(bool fit, std::ostream& report, std::optional<std::uint64_t> sample_seed = {});

    // Reads the text that `lines` give, named `name` in the report.
    void Read(const std::string& name, LineReader& lines);
    // A text that cannot be read at all: its name and the errno.
    void Unreadable(const std::string& name, int error);

    // After the last text: lays out the entries a sample chose.
    void Finish();
    // The sample, when there is one, and the names of the texts read, in the
    // order of its sources.
    const EntrySample* Sample() const { return sample_ ? &*sample_ : nullptr; }
    const std::vector<std::string>& Names() const { return names_; }

    // True once an entry ended the reading: texts after it are not read.
    bool Stopped() const { return stopped_; }
    long Refusals() const { return refusals_; }
    // True when a text could not be read whole.
    bool AnyUnreadable() const { return unreadable_; }
    // True when the set may be written: nothing refused, every text read,
    // and at least one entry.
    bool Packable() const;

    const PackSummary& Summary() const { return builder_.Summary(); }
    DataSetFiles Files() const { return builder_.Files(); }

    // With `fit`: the entries left out, from the NAME:LINE of the first on,
    // and why.
    long LeftOut() const { return left_out_; }
    const std::string& LeftOutFrom() const { return left_out_from_; }
    const std::string& LeftOutWhy() const { return left_out_why_; }

  private:
    void Take(const CollectionEntry& entry);
    void Put(const Trouble& trouble) const;
    void Print(std::vector<Trouble>& troubles);
    void Refuse(const Trouble& trouble);
    void Unreadable(int line, int error);

    bool fit_;
    std::ostream& report_;
    DataSetBuilder builder_;
    std::optional<EntrySample> sample_;
    bool finished_ = false;
    std::vector<std::string> names_;  // of the texts read
    std::string name_;                // of the text being read
    std::vector<Trouble> troubles_;   // of the entry being taken
    long entries_read_ = 0;
    long refusals_ = 0;
    bool unreadable_ = false;
    bool stopped_ = false;
    long left_out_ = 0;
    std::string left_out_from_;
    std::string left_out_why_;
};

// One collection text in memory, named `name`, through the loop.
struct PackedText {
    bool packable = false;
    long refusals = 0;
    PackSummary summary;
    DataSetFiles files;  // empty unless packable
    std::string report;
};

PackedText PackText(std::string_view text, bool fit = false, const std::string& name = "text");
