// The largest problem there is (NN 1000, NL 20, NT 20), for the benchmarks of the computation and its files.
#pragma once

#include "model/problem.h"

#include <memory>

namespace qvr::bench {

// A 12 m wall in sand of 20 layers of 0.6 m: steps 1..10 excavate 6 m on the
// left, with anchors installed at 1.2 m (step 3) and 3.6 m (step 7); steps
// 11..20 raise a surcharge behind the wall by 5 kPa a step.
[[nodiscard]] std::unique_ptr<ProblemData> LargestProblem();

}  // namespace qvr::bench
