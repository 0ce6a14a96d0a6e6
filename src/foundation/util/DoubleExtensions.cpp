/*
 * Computes a standard deviation in two passes, the mean and then the squared distances from it: 2
 * and 4 have mean 3, squares summing to 2, and result 1.
 */
#include "foundation/util/DoubleExtensions.h"

#include <cmath>

namespace Zintar {

double DoubleExtensions::StandardDeviation(std::span<const double> values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    const double average = sum / static_cast<double>(values.size());
    double squares = 0;
    for (double v : values) squares += (v - average) * (v - average);
    return std::sqrt(squares / static_cast<double>(values.size()));
}

}  // namespace Zintar
