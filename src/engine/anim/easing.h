#pragma once

namespace mv {

enum class Trans { Linear, Sine, Cubic, Back };
enum class Ease { In, Out, InOut, OutIn };

// Maps progress t in [0, 1] to eased progress; Back overshoots outside [0, 1] on purpose.
double ease(double t, Trans trans, Ease ease);

}  // namespace mv
