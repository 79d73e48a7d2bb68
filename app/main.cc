// vesk300: one quotation, chosen at random, on an 80x25 coloured text screen.
// Arguments are ignored.
#include "app/run_sequence.h"

int main() { RunSequence(); }
