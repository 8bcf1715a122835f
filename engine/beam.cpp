// The block-tridiagonal finite-difference system of the wall and its elimination.
#include "engine/beam.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <utility>

// LAPACK: banded LU factorisation with partial pivoting, its solution, and
// the estimate of its reciprocal condition number.
extern "C" void dgbtrf_(const int* m, const int* n, const int* kl, const int* ku, double* ab, const int* ldab,
                        int* ipiv, int* info);
extern "C" void dgbtrs_(const char* trans, const int* n, const int* kl, const int* ku, const int* nrhs,
                        const double* ab, const int* ldab, const int* ipiv, double* b, const int* ldb,
                        int* info, std::size_t transLength);
extern "C" void dlacn2_(const int* n, double* v, double* x, int* isgn, double* est, int* kase, int* isave);

namespace qvr {

namespace {

// x := A^-1 x, or A^-T x when transposed, with the factors dgbtrf left in
// the band: the unit lower factor's multipliers below the diagonal of each
// column with its row interchanges, U in the kl + ku superdiagonals above.
// The operations of dgbtrs, written out for the short columns of this band.
void SolveWithFactors(const BandSystem& band, int n, bool transposed, double* x) {
    constexpr int kl = BandSystem::SubDiagonals, kd = BandSystem::SubDiagonals + BandSystem::SuperDiagonals;
    constexpr int ldab = BandSystem::LeadingDimension;
    // Entry (row i, column j) of U, and multiplier k of column j (0-based).
    const auto U = [&](int i, int j) { return band.Band[j * ldab + kd + i - j]; };
    const auto L = [&](int k, int j) { return band.Band[j * ldab + kd + 1 + k]; };
    if (!transposed) {
        for (int j = 0; j + 1 < n; ++j) {
            const int p = band.Pivots[j] - 1;
            if (p != j) std::swap(x[p], x[j]);
            for (int k = 0; k < std::min(kl, n - 1 - j); ++k) x[j + 1 + k] -= x[j] * L(k, j);
        }
        for (int j = n - 1; j >= 0; --j) {
            x[j] /= U(j, j);
            for (int i = std::max(0, j - kd); i < j; ++i) x[i] -= x[j] * U(i, j);
        }
        return;
    }
    for (int j = 0; j < n; ++j) {
        double t = x[j];
        for (int i = std::max(0, j - kd); i < j; ++i) t -= U(i, j) * x[i];
        x[j] = t / U(j, j);
    }
    for (int j = n - 2; j >= 0; --j) {
        for (int k = 0; k < std::min(kl, n - 1 - j); ++k) x[j] -= L(k, j) * x[j + 1 + k];
        const int p = band.Pivots[j] - 1;
        if (p != j) std::swap(x[p], x[j]);
    }
}

// The reciprocal condition number 1 / (|A|_1 |A^-1|_1) of the factorised
// band, |A^-1|_1 estimated by Hager's and Higham's method (LAPACK's
// dlacn2), each of its few products a solution with the factors: O(n) per
// product, where the estimate with triangular solves guarded against
// overflow (dgbcon) scans the whole matrix for every column. A factor so
// near singular that a product overflows is as good as singular (0); the
// flags the products raise are put back as they were.
double ReciprocalCondition(BandSystem& band, int n, double norm) {
    constexpr int watched = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, watched);
    std::feclearexcept(watched);
    double* v = band.Work;
    double* x = band.Work + n;
    int save[3] = {};
    int kase = 0;
    double estimate = 0.0;
    for (;;) {
        dlacn2_(&n, v, x, band.IntegerWork, &estimate, &kase, save);
        if (kase == 0) break;
        SolveWithFactors(band, n, kase == 2, x);
    }
    const bool overflowed = std::fetestexcept(watched) != 0 || !std::isfinite(estimate);
    std::fesetexceptflag(&flags, watched);
    if (overflowed || estimate == 0.0 || norm == 0.0) return 0.0;
    return 1.0 / estimate / norm;
}

// Division that reports a zero divisor as the fault it would raise.
bool Divide(double numerator, double divisor, double& out, FloatingPointFault& fault) {
    if (divisor == 0.0) {
        fault = DivisionFault(numerator);
        return false;
    }
    out = numerator / divisor;
    return true;
}

// The constants of row r: everything but the soil springs and point springs.
FloatingPointFault PrepareRowConstants(const ProblemData& problem, EngineState& engine, int step, int r) {
    const int NN = problem.General.NN;
    const double* z = engine.Results.z;
    const AxialEntry& axial = problem.Axial[step];
    RowConstants& c = engine.System.Constants[r];
    FloatingPointFault fault = FloatingPointFault::None;
    if (r == 0 || r == NN) {
        // End rows: moment condition, and the end shear (M_end - M_next) / h + N (w_end - w_next) / h.
        const double h = r == 0 ? z[1] - z[0] : z[NN] - z[NN - 1];
        const double N = r == 0 ? axial.NA : axial.NB;
        double invH, axialOverH;
        if (!Divide(1.0, h, invH, fault) || !Divide(N, h, axialOverH, fault)) return fault;
        c.EquilibriumM[1] = 1.0;
        c.CurvatureM[1] = invH;
        c.CurvatureM[r == 0 ? 2 : 0] = -invH;
        c.AxialW[1] = axialOverH;
        return fault;
    }
    const double hMinus = z[r] - z[r - 1];
    const double hPlus = z[r + 1] - z[r];
    double invMinus, invPlus;
    if (!Divide(1.0, hMinus, invMinus, fault) || !Divide(1.0, hPlus, invPlus, fault)) return fault;
    const double invSum = invMinus + invPlus;
    c.EquilibriumM[0] = invMinus;
    c.EquilibriumM[1] = -invSum;
    c.EquilibriumM[2] = invPlus;
    double shareN;
    if (!Divide((axial.NB - axial.NA) * z[r], z[NN], shareN, fault)) return fault;
    const double N = axial.NA + shareN;  // kN/m, axial force at the node, tension positive
    const double fourEI = 4.0 * WallStiffness(problem);
    if (!Divide(N, hMinus, c.AxialW[0], fault) || !Divide(N, hPlus, c.AxialW[2], fault)) return fault;
    c.AxialW[1] = N * invSum;
    if (!Divide(hMinus, fourEI, c.CurvatureM[0], fault) ||
        !Divide(hMinus + hPlus, fourEI, c.CurvatureM[1], fault) ||
        !Divide(hPlus, fourEI, c.CurvatureM[2], fault))
        return fault;
    c.CurvatureW[0] = invMinus;
    c.CurvatureW[1] = -invSum;
    c.CurvatureW[2] = invPlus;
    return fault;
}

// The shear at a free end r, over its end half-element to node next.
double EndShear(const RowConstants* c, const double* M, const double* w, int r, int next) {
    return c[r].CurvatureM[1] * M[r] + c[r].CurvatureM[r == 0 ? 2 : 0] * M[next] +
           c[r].AxialW[1] * (w[r] - w[next]);
}

// The jump of the shear M' + N w' at the interior node r.
double ShearJump(const RowConstants* c, const double* M, const double* w, int r) {
    return c[r].EquilibriumM[0] * M[r - 1] + c[r].EquilibriumM[1] * M[r] + c[r].EquilibriumM[2] * M[r + 1] +
           c[r].AxialW[0] * w[r - 1] - c[r].AxialW[1] * w[r] + c[r].AxialW[2] * w[r + 1];
}

}  // namespace

double WallStiffness(const ProblemData& problem) {
    return problem.Profiles[problem.General.NP].EI;
}

FloatingPointFault BuildMesh(const ProblemData& problem, EngineState& engine) {
    const int NN = problem.General.NN;
    const int NL = problem.General.NL;
    const double* Z = problem.Geometry.Z;
    double* z = engine.Results.z;
    const double h0 = Z[NL] / NN;
    z[0] = Z[0];
    for (int i = 1; i <= NN; ++i) z[i] = z[i - 1] + h0;
    engine.PointNode[0] = 0;
    int k = 0;
    for (int j = 1; j <= NL; ++j) {
        int n = k;
        double nearest = Z[NL];
        for (int i = k + 1; i <= NN; ++i) {
            const double distance = std::fabs(z[i] - Z[j]);
            if (distance < nearest) {
                nearest = distance;
                n = i;
            }
        }
        const double thickness = Z[j] - Z[j - 1];
        if (n == k) return DivisionFault(thickness);  // no node left for this point
        const double spacing = thickness / (n - k);
        for (int i = k + 1; i <= n; ++i) z[i] = z[i - 1] + spacing;
        engine.PointNode[j] = n;
        k = n;
    }
    return RaisedFault();
}

FloatingPointFault AssembleSystem(const ProblemData& problem, EngineState& engine, int step) {
    const int NN = problem.General.NN;
    const int NL = problem.General.NL;
    BlockSystem& system = engine.System;
    if (system.ConstantsStep != step) {
        system.ConstantsStep = -1;
        for (int r = 0; r <= NN; ++r) {
            system.Constants[r] = RowConstants{};
            if (const FloatingPointFault f = PrepareRowConstants(problem, engine, step, r);
                f != FloatingPointFault::None)
                return f;
        }
        system.ConstantsStep = step;
    }
    const double* K = engine.Springs.ElementStiffness;
    const double* F = engine.Springs.ElementForce;
    const PointSprings& points = engine.Points;

    // End rows: moment condition, and the end shear carried by the soil of
    // the end half-element and the point spring of the end point.
    for (const int r : {0, NN}) {
        const RowConstants& c = system.Constants[r];
        const int e = r == 0 ? 0 : NN - 1;
        const int j = r == 0 ? 0 : NL;
        BlockRow& row = system.Rows[r];
        row = BlockRow{};
        double(&next)[2][2] = r == 0 ? row.U : row.L;
        row.D[0][0] = c.EquilibriumM[1];
        row.b[0] = r == 0 ? -problem.Axial[step].MA : 0.0;
        row.D[1][0] = c.CurvatureM[1];
        next[1][0] = c.CurvatureM[r == 0 ? 2 : 0];
        row.D[1][1] = c.AxialW[1] + K[e] / 4.0 + points.AnchorStiffness[j];
        next[1][1] = K[e] / 4.0 - c.AxialW[1];
        row.b[1] = F[e] / 2.0 + points.PointLoad[j];
    }
    // Interior rows: the balance of the two half-elements around node r.
    for (int r = 1; r < NN; ++r) {
        const RowConstants& c = system.Constants[r];
        BlockRow& row = system.Rows[r];
        const double KMinus = K[r - 1];
        const double KPlus = K[r];
        row.L[0][0] = c.EquilibriumM[0];
        row.D[0][0] = c.EquilibriumM[1];
        row.U[0][0] = c.EquilibriumM[2];
        row.L[0][1] = c.AxialW[0] - KMinus / 4.0;
        row.D[0][1] = -(KMinus + KPlus) / 4.0 - c.AxialW[1];
        row.U[0][1] = c.AxialW[2] - KPlus / 4.0;
        row.b[0] = -(F[r - 1] + F[r]) / 2.0;
        row.L[1][0] = c.CurvatureM[0];
        row.D[1][0] = c.CurvatureM[1];
        row.U[1][0] = c.CurvatureM[2];
        row.L[1][1] = c.CurvatureW[0];
        row.D[1][1] = c.CurvatureW[1];
        row.U[1][1] = c.CurvatureW[2];
        row.b[1] = 0.0;
    }
    // Anchors and given forces of the points between the ends act on the balance of their node.
    for (int j = 1; j <= NL - 1; ++j) {
        BlockRow& row = system.Rows[engine.PointNode[j]];
        row.D[0][1] += -points.AnchorStiffness[j];
        row.b[0] += -points.PointLoad[j];
    }
    return RaisedFault();
}

FloatingPointFault SolveSystem(BlockSystem& system, int elements) {
    BlockRow* rows = system.Rows;
    // Elimination upwards: row r is normalised by its diagonal block, which
    // becomes the identity (so only its block of node r-1 and its right-hand
    // side are kept), and then removed from row r-1 through that row's block
    // of node r. The rows form one chain of dependent divisions, so the
    // diagonal block and right-hand side that row r-1 receives stay in
    // registers for the next row.
    double D00 = rows[elements].D[0][0], D01 = rows[elements].D[0][1];
    double D10 = rows[elements].D[1][0], D11 = rows[elements].D[1][1];
    double b0 = rows[elements].b[0], b1 = rows[elements].b[1];
    for (int r = elements;; --r) {
        BlockRow& row = rows[r];
        const double p1 = D00;
        if (p1 == 0.0) return DivisionFault(1.0);
        const double d01 = D01 / p1;  // equation 1 over its diagonal entry
        double l00 = row.L[0][0] / p1;
        double l01 = row.L[0][1] / p1;
        const double q = D10;  // take equation 1 out of equation 2
        const double p2 = D11 - q * d01;
        double l10 = row.L[1][0] - q * l00;
        double l11 = row.L[1][1] - q * l01;
        if (p2 == 0.0) return DivisionFault(1.0);
        l10 /= p2;  // equation 2 over its diagonal entry
        l11 /= p2;
        l00 -= d01 * l10;  // and equation 2 out of equation 1
        l01 -= d01 * l11;
        row.L[0][0] = l00;
        row.L[0][1] = l01;
        row.L[1][0] = l10;
        row.L[1][1] = l11;
        const BlockRow& up = rows[r > 0 ? r - 1 : 0];
        const double(&T)[2][2] = up.U;
        if (r > 0) {
            D00 = up.D[0][0] - (T[0][0] * l00 + T[0][1] * l10);
            D01 = up.D[0][1] - (T[0][0] * l01 + T[0][1] * l11);
            D10 = up.D[1][0] - (T[1][0] * l00 + T[1][1] * l10);
            D11 = up.D[1][1] - (T[1][0] * l01 + T[1][1] * l11);
        }
        // The right-hand side takes the same steps; it comes last so that
        // its divisions do not hold up those of the pivots.
        b0 /= p1;
        b1 -= q * b0;
        b1 /= p2;
        b0 -= d01 * b1;
        row.b[0] = b0;
        row.b[1] = b1;
        if (r == 0) break;
        const double next0 = up.b[0] - (T[0][0] * b0 + T[0][1] * b1);
        b1 = up.b[1] - (T[1][0] * b0 + T[1][1] * b1);
        b0 = next0;
    }
    // Substitution downwards: the solution of node r-1 is final before row r.
    double m = rows[0].b[0];
    double w = rows[0].b[1];
    for (int r = 1; r <= elements; ++r) {
        BlockRow& row = rows[r];
        const double mr = row.b[0] - (row.L[0][0] * m + row.L[0][1] * w);
        const double wr = row.b[1] - (row.L[1][0] * m + row.L[1][1] * w);
        row.b[0] = m = mr;
        row.b[1] = w = wr;
    }
    return RaisedFault();
}

PivotedSolution SolveSystemWithPivoting(BlockSystem& system, int elements, BandSystem& band) {
    constexpr int kl = BandSystem::SubDiagonals, ku = BandSystem::SuperDiagonals;
    constexpr int ldab = BandSystem::LeadingDimension;
    const int n = 2 * (elements + 1);
    std::fill_n(band.Band, static_cast<std::size_t>(ldab) * n, 0.0);
    // Column-major band storage: entry (i, j) of the matrix at row kl + ku + i - j of column j.
    const auto set = [&](int i, int j, double value) { band.Band[j * ldab + kl + ku + i - j] = value; };
    for (int r = 0; r <= elements; ++r) {
        const BlockRow& row = system.Rows[r];
        for (int a = 0; a < 2; ++a) {
            for (int c = 0; c < 2; ++c) {
                if (r > 0) set(2 * r + a, 2 * (r - 1) + c, row.L[a][c]);
                set(2 * r + a, 2 * r + c, row.D[a][c]);
                if (r < elements) set(2 * r + a, 2 * (r + 1) + c, row.U[a][c]);
            }
            band.RightHandSide[2 * r + a] = row.b[a];
        }
    }
    // The 1-norm of the matrix, the largest column sum, before the factorisation overwrites it.
    double norm = 0.0;
    for (int j = 0; j < n; ++j) {
        double column = 0.0;
        for (int i = ku; i < ldab; ++i) column += std::fabs(band.Band[j * ldab + i]);
        norm = std::max(norm, column);
    }
    PivotedSolution out;
    const int nrhs = 1;
    int info = 0;
    dgbtrf_(&n, &n, &kl, &ku, band.Band, &ldab, band.Pivots, &info);
    // info > 0: an exactly zero pivot of U, the system is singular.
    if (info != 0) {
        out.fault = DivisionFault(1.0);
        return out;
    }
    out.reciprocalCondition = ReciprocalCondition(band, n, norm);
    if (!(out.reciprocalCondition >= SingularCondition)) {
        out.fault = DivisionFault(1.0);
        return out;
    }
    dgbtrs_("N", &n, &kl, &ku, &nrhs, band.Band, &ldab, band.Pivots, band.RightHandSide, &n, &info, 1);
    out.fault = RaisedFault();
    if (out.fault != FloatingPointFault::None) return out;
    for (int r = 0; r <= elements; ++r) {
        system.Rows[r].b[0] = band.RightHandSide[2 * r];
        system.Rows[r].b[1] = band.RightHandSide[2 * r + 1];
    }
    return out;
}

FloatingPointFault SolveBeamSystem(const ProblemData& problem, EngineState& engine, int step) {
    const int elements = problem.General.NN;
    const FloatingPointFault fault = SolveSystem(engine.System, elements);
    if (fault == FloatingPointFault::None) return fault;
    // The assembly raised no flag (it is checked before the solution), so
    // every flag up now is the elimination's own.
    ClearFaultFlags();
    if (AssembleSystem(problem, engine, step) != FloatingPointFault::None ||
        SolveSystemWithPivoting(engine.System, elements, engine.Band).fault != FloatingPointFault::None) {
        ClearFaultFlags();
        return fault;
    }
    return FloatingPointFault::None;
}

void BeamForces(const ProblemData& problem, const EngineState& engine, const double* M, const double* w,
                double* out) {
    const int NN = problem.General.NN;
    const RowConstants* c = engine.System.Constants;
    out[0] = -EndShear(c, M, w, 0, 1);
    for (int r = 1; r < NN; ++r) out[r] = ShearJump(c, M, w, r);
    out[NN] = -EndShear(c, M, w, NN, NN - 1);
}

EquilibriumCheck CheckEquilibrium(const ProblemData& problem, const EngineState& engine, int step) {
    const int NN = problem.General.NN;
    const int NL = problem.General.NL;
    const double* w = engine.Results.w;
    const double* M = engine.Results.M;
    const double* K = engine.Springs.ElementStiffness;
    const double* F = engine.Springs.ElementForce;
    const RowConstants* c = engine.System.Constants;
    const PointSprings& points = engine.Points;
    double outOfBalance = 0.0;
    double acting = 0.0;
    // Soil force of element e on the wall, kN/m to the right.
    const auto soil = [&](int e) { return F[e] - K[e] * (w[e] + w[e + 1]) / 2.0; };
    // Force of the boundary points on node r (the points lie on ascending
    // nodes), kN/m; nextNode is the node of the next point, past NN when
    // there is none.
    int point = 0;
    int nextNode = NL >= 0 ? engine.PointNode[0] : NN + 1;
    const auto pointForce = [&](int r) {
        double force = 0.0;
        for (; point <= NL && engine.PointNode[point] <= r; ++point) {
            if (engine.PointNode[point] < r) continue;
            const double f = points.PointLoad[point] - points.AnchorStiffness[point] * w[r];
            acting += std::fabs(f);
            force += f;
        }
        nextNode = point <= NL ? engine.PointNode[point] : NN + 1;
        return force;
    };
    const auto endShear = [&](int r, int next) { return EndShear(c, M, w, r, next); };
    double above = soil(0);
    acting += std::fabs(above);
    // The free top: the shear it would carry against its soil and point force.
    outOfBalance += std::fabs(above / 2.0 + pointForce(0) - endShear(0, 1));
    for (int r = 1; r < NN; ++r) {
        const double below = soil(r);
        acting += std::fabs(below);
        const double shearJump = ShearJump(c, M, w, r);
        const double force = r >= nextNode ? pointForce(r) : 0.0;
        outOfBalance += std::fabs(shearJump + (above + below) / 2.0 + force);
        above = below;
    }
    // The free foot, likewise.
    outOfBalance += std::fabs(above / 2.0 + pointForce(NN) - endShear(NN, NN - 1));
    const double length = engine.Results.z[NN] - engine.Results.z[0];
    const double MA = problem.Axial[step].MA;
    EquilibriumCheck out;
    out.outOfBalance = outOfBalance + (std::fabs(M[0] + MA) + std::fabs(M[NN])) / length;
    out.acting = acting + std::fabs(MA) / length;
    return out;
}

ModelCheckResult CheckModel(const ProblemData& problem, const EngineState& engine) {
    const double* z = engine.Results.z;
    const double EI = WallStiffness(problem);
    ModelCheckResult out;
    out.applicable = false;
    for (int e = 0; e < problem.General.NN; ++e) {
        const double h = z[e + 1] - z[e];
        const double K = std::fabs(engine.Springs.ElementStiffness[e]);
        const double divisor = 4.0 * EI * h;
        if (divisor == 0.0) {
            out.fault = DivisionFault(K);
            return out;
        }
        const double lambda = std::sqrt(std::sqrt(K / divisor));  // 1/m
        if (lambda < 1.0 / h) out.applicable = true;
    }
    out.fault = RaisedFault();
    return out;
}

}  // namespace qvr
