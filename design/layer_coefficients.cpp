// Ka, Kp and Kn from a layer's phi', taken in through the layer editor's rules.
#include "design/layer_coefficients.h"

namespace qvr::design {

std::optional<Coefficients> DerivedCoefficients(const ProblemData& problem, int layer) {
    if (layer < 1 || layer > problem.General.NL) return std::nullopt;
    const LayerStrength& s = problem.Design.Layers[layer];
    if (!s.Given) return std::nullopt;
    return StoredCoefficients(s.Phi, s.ActiveRatio, s.PassiveRatio);
}

EditResult EnterDerivedCoefficients(ProblemData& problem, Side side, int step, int layer) {
    const std::optional<Coefficients> k = DerivedCoefficients(problem, layer);
    if (!k) return EditResult::Refused(NoPhiMessage);
    if (problem.Value(side, step, layer, property::Wd) < ExcavationThreshold)
        return EditResult::Refused(ExcavatedLayerMessage);
    for (const auto& [p, v] :
         {std::pair{property::Ka, k->Ka}, std::pair{property::Kp, k->Kp}, std::pair{property::Kn, k->Kn}}) {
        EditResult r = EditLayerProperty(problem, side, step, layer, p, v);
        if (!r.stored) return r;
    }
    SettleLayerEntry(problem, side, step, layer);
    return EditResult::Stored();
}

}  // namespace qvr::design
