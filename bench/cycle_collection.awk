# Writes the entries of a collection in the pack format over and over, to
# `count` entries (default 65,535): entry i is entry i mod n of the n read.
# A set packed from it holds the same texts as the collection itself, once
# each, behind an index of `count` records; with the same clock a run picks
# the same text from both (the draw is the clock's high 16 bits modulo the
# record count), so the two runs show the same screen.
#   awk -v count=65535 -f bench/cycle_collection.awk data/quotes.txt > LARGE.txt
BEGIN { if (count == "") count = 65535; n = 0; entry = "" }
/^%\r?$/ { entries[n++] = entry; entry = ""; next }
{ entry = entry $0 "\n" }
END {
    entries[n++] = entry
    for (i = 0; i < count; i++) {
        if (i > 0) print "%"
        printf "%s", entries[i % n]
    }
}
