// RunSequence: the program's one thread of control, from start-up to exit.
#pragma once

[[noreturn]] void RunSequence();
