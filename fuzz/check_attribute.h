// The checks of a fuzz target run over every node of every input; compiled
// without coverage tracing they cost little and do not steer the fuzzer,
// which should follow the code under test only.
#pragma once

#if defined(__clang__)
#define QVR_FUZZ_CHECK __attribute__((no_sanitize("coverage")))
#else
#define QVR_FUZZ_CHECK
#endif
