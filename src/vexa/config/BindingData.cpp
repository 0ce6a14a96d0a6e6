/*
 * Builds the one-line log text of a binding, with its options as a list.
 */
#include "vexa/config/BindingData.h"

#include "data/util/ICollectionExtensions.h"

namespace Zintar {

std::string BindingData::ToString() const {
    return "{ Bind:" + Bind + ", To:" + To + ", Options:" + ICollectionExtensions::ArrayString(Options) + " }";
}

}  // namespace Zintar
