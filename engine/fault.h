// Floating-point faults of a computation: what ended it, and how the engine notices them.
#pragma once

#include <cfenv>
#include <string_view>

namespace qvr {

// A computation stops at the first of these, with the message the user sees.
enum class FloatingPointFault { None, DivisionByZero, Overflow, InvalidOperation };

[[nodiscard]] std::string_view FaultMessage(FloatingPointFault fault);

// The engine never lets a fault trap. Every divisor that can be zero is tested
// before the division (DivisionFault); overflows and invalid operations are
// read from the floating-point status flags at the end of each stage of the
// computation (RaisedFault), before anything of that stage is shown or
// written. The inputs are finite, so the first non-finite value is always made
// by one of these, and its flag is already up when a later zero divisor is met.
[[nodiscard]] FloatingPointFault RaisedFault();

// The fault of dividing numerator by zero: an overflow or invalid operation
// already flagged comes first; 0/0 is an invalid operation, anything else
// over 0 a division by zero.
[[nodiscard]] FloatingPointFault DivisionFault(double numerator);

// Clears the three flags; the engine calls it where the caller's code (an
// observer) has just run, since that code may leave flags of its own.
void ClearFaultFlags();

// Holds the caller's floating-point environment for the life of a
// computation: traps are masked and the flags cleared on entry, and the
// caller's environment, flags included, comes back on exit.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace qvr
