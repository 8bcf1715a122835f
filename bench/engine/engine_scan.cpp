// engine_scan: a wall computed at a row of lengths or of factors on its Kp, one line each, to show
// where it stands and how its largest displacement, moment and anchor forces move between neighbours.
//
//   engine_scan FILE.qvr length FROM TO STEP [KP_DIVISOR]
//   engine_scan FILE.qvr kp FROM TO STEP
#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "model/problem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace qvr;

void ScaleKp(ProblemData& problem, double factor) {
    for (auto& side : problem.Layers)
        for (int step = 0; step <= problem.General.NT; ++step)
            for (int j = 1; j <= problem.General.NL; ++j)
                if (side[step][j][property::Wd] >= ExcavationThreshold) side[step][j][property::Kp] *= factor;
}

const char* OutcomeName(const ComputationSummary& s) {
    if (s.Completed()) return "stands";
    return s.Outcome() == ComputationOutcome::DoesNotStand ? "does-not-stand" : "fault";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: engine_scan FILE.qvr length|kp FROM TO STEP [KP_DIVISOR]\n");
        return 2;
    }
    auto base = StartupProblem();
    if (!ReadProblemFile(argv[1], *base).ok) {
        std::fprintf(stderr, "engine_scan: %s cannot be read\n", argv[1]);
        return 1;
    }
    const std::string mode = argv[2];
    const double from = std::atof(argv[3]), to = std::atof(argv[4]), step = std::atof(argv[5]);
    if (argc > 6) ScaleKp(*base, 1.0 / std::atof(argv[6]));
    auto engine = std::make_unique<EngineState>();
    auto problem = std::make_unique<ProblemData>();
    const int count = static_cast<int>(std::floor((to - from) / step + 0.5));
    double lastW = 0, lastF = 0, lastM = 0;
    bool standing = false;
    double worstW = 0, worstF = 0, worstM = 0;
    int failuresAfter = 0;
    for (int i = 0; i <= count; ++i) {
        const double x = from + i * step;
        *problem = *base;
        if (mode == "length") {
            problem->Geometry.Z[problem->General.NL] = x;
            UpdateThickness(*problem);
            UpdateLength(*problem);
        } else {
            ScaleKp(*problem, x);
        }
        ComputationObserver quiet;
        const ComputationSummary s = RunComputation(*problem, *engine, quiet);
        int passes = 0;
        double maxW = 0, maxM = 0, force = 0;
        for (int k = 0; k <= problem->General.NT; ++k) {
            passes += s.steps[k].passes;
            maxW = std::max(maxW, s.steps[k].maxW);
            maxM = std::max(maxM, s.steps[k].maxM);
            for (int j = 0; j <= problem->General.NL; ++j)
                if (s.steps[k].hasAnchor[j]) force = std::max(force, std::fabs(s.steps[k].anchorForce[j]));
        }
        const bool stands = s.AllConverged(problem->General.NT);
        std::printf("%.5f  %-15s passes %4d  max|w| %.6f m  max|M| %9.3f kNm/m  anchor %8.3f kN/m", x,
                    stands ? "stands" : OutcomeName(s), passes, maxW, maxM, force);
        if (stands && standing) {
            const double dw = std::fabs(maxW - lastW) / std::max(maxW, lastW);
            const double df = force > 0 ? std::fabs(force - lastF) / std::max(force, lastF) : 0.0;
            const double dm = maxM > 0 ? std::fabs(maxM - lastM) / std::max(maxM, lastM) : 0.0;
            worstW = std::max(worstW, dw);
            worstF = std::max(worstF, df);
            worstM = std::max(worstM, dm);
            std::printf("  dw %5.2f%%  dM %5.2f%%  dF %5.2f%%", 100 * dw, 100 * dm, 100 * df);
        }
        std::printf("\n");
        if (count == 0) {  // one wall: its displacements at every tenth node
            for (int r = 0; r <= problem->General.NN; r += problem->General.NN / 20)
                std::printf("  z %.4f  w %.6f  M %.3f\n", engine->Results.z[r], engine->Results.w[r],
                            engine->Results.M[r]);
        }
        if (count == 0)  // one wall: its steps
            for (int k = 0; k <= problem->General.NT; ++k)
                std::printf("  step %2d  %s  passes %3d  max|w| %.6f m  max|M| %9.3f kNm/m\n", k,
                            s.steps[k].converged ? "converged" : "-        ", s.steps[k].passes,
                            s.steps[k].maxW, s.steps[k].maxM);
        if (!stands && standing) ++failuresAfter;
        if (stands) {
            standing = true;
            lastW = maxW;
            lastF = force;
            lastM = maxM;
        }
    }
    std::printf("failures after the first that stands: %d; largest change between neighbours: w %.2f%%, "
                "M %.2f%%, anchor %.2f%%\n",
                failuresAfter, 100 * worstW, 100 * worstM, 100 * worstF);
    return 0;
}
