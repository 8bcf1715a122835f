// The fuzz corpus of a problem taken from bytes (a pickled problem with flags, choices, counts and texts
// damaged) through the fuzz target's checks.
#include "tests/support/corpus_replay.h"

namespace {

TEST(FuzzCorpus, EveryDamagedProblemIsTakenSoundOrRefusedWithAMessage) {
    EXPECT_GE(qvr::test::ReplayCorpus("problem_bytes"), 8) << "the corpus is missing";
}

}  // namespace
