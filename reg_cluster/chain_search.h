// The depth-first search over condition chains and their p- and n-members.
#pragma once

#include <cstdint>

// Searches every chain that extends the given node. Member lists hold their count in
// element 0, the chain its length; none of the three is changed or kept.
void extendChain(const int32_t* pMembers, const int32_t* nMembers, const int16_t* chain);

// Counts per condition the members that can take it as the chain's next condition and
// still reach MinC conditions (canditemp), and those that can use it at this or a later
// step (reachtemp). Both tables must be zeroed, numConditions entries at least.
void countNextConditions(const int32_t* pMembers, const int32_t* nMembers, const int16_t* chain,
                         int32_t* canditemp, int32_t* reachtemp);

// Advances lo and hi (1-based, hi starting at lo + MinGene - 1) to the next maximal run of
// the ascending ratios 1 .. count that spans at most epsilon and holds at least MinGene
// entries; answers false when there is none. The caller moves both on by one after use.
bool nextWindow(const float* ratios, int32_t count, int32_t* lo, int32_t* hi);
