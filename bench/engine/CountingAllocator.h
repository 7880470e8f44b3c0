// Counts every heap allocation of the program (the global operator new is replaced).
#pragma once

namespace bg::bench {

long long AllocationCount();

}  // namespace bg::bench
