// AllocationCounter: counts the program's operator new calls (the C++ allocations: ours and
// the standard library's on our behalf; the GL driver allocates through malloc and is not
// counted). Linked into the desktop benchmarks only.
#pragma once

#include <cstdint>

namespace bg::bench {

// operator new calls since the program started.
int64_t AllocationsSoFar();

}  // namespace bg::bench
