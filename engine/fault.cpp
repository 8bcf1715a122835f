// Floating-point faults read from the status flags and from zero divisors.
#include "engine/fault.h"

namespace qvr {

namespace {

constexpr int WatchedFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

}  // namespace

std::string_view FaultMessage(FloatingPointFault fault) {
    switch (fault) {
    case FloatingPointFault::DivisionByZero:
        return "Floating point division by zero";
    case FloatingPointFault::Overflow:
        return "Floating point overflow";
    case FloatingPointFault::InvalidOperation:
        return "Invalid floating point operation";
    case FloatingPointFault::None:
        break;
    }
    return {};
}

FloatingPointFault RaisedFault() {
    const int raised = std::fetestexcept(WatchedFlags);
    if (raised == 0) return FloatingPointFault::None;
    // A division by zero or an overflow makes an infinity first; an invalid
    // operation on it comes later, so those two name the fault.
    if (raised & FE_DIVBYZERO) return FloatingPointFault::DivisionByZero;
    if (raised & FE_OVERFLOW) return FloatingPointFault::Overflow;
    return FloatingPointFault::InvalidOperation;
}

FloatingPointFault DivisionFault(double numerator) {
    if (const FloatingPointFault earlier = RaisedFault(); earlier != FloatingPointFault::None) return earlier;
    return numerator == 0.0 ? FloatingPointFault::InvalidOperation : FloatingPointFault::DivisionByZero;
}

void ClearFaultFlags() {
    std::feclearexcept(WatchedFlags);
}

FloatingPointScope::FloatingPointScope() {
    std::feholdexcept(&saved_);
}

FloatingPointScope::~FloatingPointScope() {
    std::fesetenv(&saved_);
}

}  // namespace qvr
