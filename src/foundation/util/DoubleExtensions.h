#pragma once
#include <span>

namespace Zintar {

class DoubleExtensions {
public:
    // Population standard deviation (divided by the count); 0 for no values.
    static double StandardDeviation(std::span<const double> values);
};

}  // namespace Zintar
