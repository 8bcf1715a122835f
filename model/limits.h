// Fixed limits of a problem: every table is sized at these and never resized.
#pragma once

namespace qvr {

inline constexpr int MaxLayers = 20;    // layers 1..20
inline constexpr int MaxPoint = 20;     // boundary points 0..20
inline constexpr int MaxStep = 20;      // loading steps 0..20
inline constexpr int MaxProfiles = 20;  // profiles 1..20
inline constexpr int MinElements = 10;
inline constexpr int MaxElements = 1000;  // nodes 0..1000
inline constexpr int MaxNodes = MaxElements + 1;
inline constexpr int MaxTextChars = 40;
inline constexpr int ProblemVersion = 2004;

}  // namespace qvr
