// The engine state of the desktop program.
#include "results/shared_engine.h"

namespace qvr {

EngineState& TheEngine() {
    static EngineState engine;
    return engine;
}

std::string& TheOutputFolder() {
    static std::string folder;
    return folder;
}

StepOutputs& TheStepOutputs() {
    static StepOutputs outputs;
    return outputs;
}

}  // namespace qvr
