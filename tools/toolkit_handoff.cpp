// qvrtool without Qt: the commands that draw pages run in qvrtool-qt, beside it.
#include "tools/command.h"

namespace qvr::tool {

int RunManual(Args args) {
    return HandToToolkit("manual", args);
}
int RunPrint(Args args) {
    return HandToToolkit("print", args);
}
const ChartWriter WriteTornadoChart = nullptr;
const BetaChartWriter WriteBetaChart = nullptr;

}  // namespace qvr::tool
