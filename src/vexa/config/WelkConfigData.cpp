/*
 * Builds the row's log text from its bindings; the row id is left out.
 */
#include "vexa/config/WelkConfigData.h"

#include "data/util/ICollectionExtensions.h"

namespace Zintar {

std::string WelkConfigData::ToLogString() const {
    return "WelkConfigData: Bindings:" + ICollectionExtensions::ArrayString(bindings);
}

}  // namespace Zintar
