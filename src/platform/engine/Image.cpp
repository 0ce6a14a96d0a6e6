/*
 * Keeps the fill fraction within 0..1 whatever is passed in.
 */
#include "platform/engine/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN needs its own test, since comparisons with it are false.
    if (std::isnan(amount) || amount < 0) amount = 0;
    if (amount > 1) amount = 1;
    fillAmount_ = amount;
}

}  // namespace engine
