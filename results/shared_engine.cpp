// The engine state of the desktop program.
#include "results/shared_engine.h"

namespace qvr {

EngineState& TheEngine() {
    static EngineState engine;
    return engine;
}

}  // namespace qvr
