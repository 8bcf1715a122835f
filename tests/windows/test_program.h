// The program state that the window tests hand to the windows they create,
// one for the whole test program, as the program's start-up makes one; each
// fixture brings what it needs of it back to the start-up values.
#pragma once

#include "windows/program_state.h"

#include <memory>

namespace qvr {

[[nodiscard]] inline ProgramState& TestProgram() {
    static const auto program = std::make_unique<ProgramState>();
    return *program;
}

}  // namespace qvr
