// The wall as a finite-difference bending beam: mesh, block system, solver and the stiffness check.
#pragma once

#include "engine/fault.h"
#include "engine/state.h"
#include "model/problem.h"

namespace qvr {

// z[0..NN] and PointNode[0..NL]: a uniform grid, then every boundary point
// snapped to its nearest node below the previous point's node (the first of
// equally near nodes), with the nodes between two points spaced evenly. A
// point that finds no node left divides by zero.
[[nodiscard]] FloatingPointFault BuildMesh(const ProblemData& problem, EngineState& engine);

// Fills the block rows for nodes 0..NN from the soil springs, the point
// springs and the axial data of the step. The equations of node i are the
// balance of its two half-elements,
//   d2M/dz2 + N d2w/dz2 = -f   and   d2w/dz2 = -M / EI,
// with M(0) = -MA, M(NN) = 0 and the end shear carried by the half-element of
// soil and the point spring of the end point.
[[nodiscard]] FloatingPointFault AssembleSystem(const ProblemData& problem, EngineState& engine, int step);

// Gaussian elimination of the block rows from node NN up to node 0, each row
// normalised by its own diagonal block without pivoting, then substitution
// from node 0 down; the right-hand side of row r becomes (M_r, w_r). A zero
// diagonal entry is a division by zero.
[[nodiscard]] FloatingPointFault SolveSystem(BlockSystem& system, int elements);

// The same block rows solved by banded LU with partial pivoting (LAPACK's
// dgbtrf and dgbtrs, kl = ku = 3); the right-hand side of row r becomes
// (M_r, w_r) as above, the rest of the rows is left as assembled. A system
// that is singular even with row interchanges (the wall is a mechanism) is a
// division by zero: an exactly zero pivot of U, or a reciprocal condition
// number (1-norm, Hager's and Higham's estimate) below SingularCondition.
//
// A mechanism rarely gives an exact zero: the rigid-body motion it allows
// leaves a pivot of the order of the rounding of the rows, and LAPACK then
// returns displacements of 1e20 m. Such a system's reciprocal condition is
// of the order of the machine epsilon (2.2e-16), while the walls that need
// the pivoting (both toe springs plastic, the rows above still fixing the
// solution) stay far above it.
inline constexpr double SingularCondition = 1e-13;
struct PivotedSolution {
    FloatingPointFault fault = FloatingPointFault::None;
    double reciprocalCondition = 0;  // the estimate of 1 / (|A|_1 |A^-1|_1)
};
[[nodiscard]] PivotedSolution SolveSystemWithPivoting(BlockSystem& system, int elements, BandSystem& band);

// The solution of a pass: the elimination above, whose arithmetic the results
// of every regular wall keep. Where it meets a zero or non-finite pivot the
// system need not be singular: with both springs of the toe element plastic
// the bottom row's diagonal entry is exactly zero while the rows above still
// fix the solution. The elimination has then overwritten part of the rows,
// so the system is assembled again and solved with pivoting; only when that
// fails too does the elimination's fault end the step.
[[nodiscard]] FloatingPointFault SolveBeamSystem(const ProblemData& problem, EngineState& engine, int step);

// The balance of the wall at the present solution (M, w of the results),
// with the branches, springs and point forces the solution was computed
// with: for every node, the out-of-balance lateral force of its two
// half-elements (the jump of the shear M' + N w', the node's share of the
// soil forces of its two elements, the force of a point on it); at the two
// ends the shear the free end would have to carry. Their sum of magnitudes,
// with the moments left at the two ends over the length of the wall, is the
// force the solution leaves out of balance.
//
// An exact solution leaves only rounding: a relative out-of-balance of
// about 1e-15 on the walls that stand. A mechanism's system, solved all the
// same, leaves forces of the order of the loads unbalanced, or balances
// them with a displacement so large that its rounding does not cancel.
// EquilibriumTolerance lies between the two by orders of magnitude.
inline constexpr double EquilibriumTolerance = 1e-8;
struct EquilibriumCheck {
    double outOfBalance = 0;  // kN/m, sum of |nodal out-of-balance| and |end moment| / length
    double acting = 0;        // kN/m, sum of |soil force| of the elements and |force| of the points
    [[nodiscard]] double Relative() const { return acting > 0.0 ? outOfBalance / acting : outOfBalance; }
    [[nodiscard]] bool Balanced() const { return outOfBalance <= EquilibriumTolerance * acting; }
};
// Needs the row constants of the step (AssembleSystem has run for it).
[[nodiscard]] EquilibriumCheck CheckEquilibrium(const ProblemData& problem, const EngineState& engine,
                                                int step);

// The beam's share of the nodal out-of-balance lateral force of
// CheckEquilibrium (kN/m, to the right) at moments M and displacements w:
// the jump of the shear at the interior nodes, minus the shear at the two
// ends. Needs the row constants of the step.
void BeamForces(const ProblemData& problem, const EngineState& engine, const double* M, const double* w,
                double* out);

struct ModelCheckResult {
    bool applicable = true;  // some element is short against the characteristic length of the beam
    FloatingPointFault fault = FloatingPointFault::None;
};

// lambda = (|ElementStiffness| / (4 EI h))^(1/4) per element; the model is
// applicable when lambda < 1/h for at least one element.
[[nodiscard]] ModelCheckResult CheckModel(const ProblemData& problem, const EngineState& engine);

// EI of the wall: the profile NP of the catalogue.
[[nodiscard]] double WallStiffness(const ProblemData& problem);

}  // namespace qvr
