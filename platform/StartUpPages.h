#pragma once

#include <cstddef>

// Starting up touches far more of the toolkit's libraries than ticking does:
// with every symbol bound at load, the loader reads the symbol and
// relocation tables of each library, and the first window runs code that
// never runs again. Those pages stay in the program's resident set for its
// life, though a clock needs only a few of them each second.
//
// Lets go of the pages of every file (not a device) the program maps
// read-only and has not written (code, tables, fonts): they stay in the
// system's page cache, where other programs mapping them keep them and the
// kernel may reclaim them, and come back on the next touch. Pages the
// program has written are kept. Runs on the event thread, which is the only
// one that maps and unmaps files (libraries, fonts) once the clock has
// started. Returns the bytes let go.
std::size_t ReleaseStartUpPages();
