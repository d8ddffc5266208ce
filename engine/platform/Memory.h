#pragma once
// How the process hands memory back to the system. Pictures are large and come and go with the
// scenes; left to itself, the C library's allocator learns from the first freed picture to keep
// later ones in its heaps, which then hold the peak of every scene long after it has gone.

namespace sparkle {

// Large blocks (anything of picture size) are mapped on their own and unmapped when freed, and
// free memory at the top of the heaps goes back early. Called once, first thing at start-up.
void setEagerMemoryReclamation();

// Gives the free pages of every heap back to the system; cheap enough for a change of scene.
void releaseFreeMemory();

// What the process has in memory now (resident set), in bytes; 0 where it cannot be read.
unsigned long long residentBytes();

} // namespace sparkle
