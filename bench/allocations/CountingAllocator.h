#pragma once
// A count of the program's heap allocations: linking zintar_bench_allocations
// replaces the global operator new (every form) with one that counts each call
// and allocates with malloc; operator delete frees. A benchmark reads the count
// before and after the work it measures.
#include <cstddef>

namespace bench {

// The allocations made through operator new since the program started, on any thread.
std::size_t Allocations();

}  // namespace bench
