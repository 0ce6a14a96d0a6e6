/*
 * Joins the four text fields into one labelled line; an empty field leaves just its label.
 */
#include "data/models/GeneralParameterConfigData.h"

namespace Zintar {

std::string GeneralParameterConfigData::ToLogString() const {
    return "GeneralParameterConfigData: Id:" + id + ", Type:" + type + ", Value:" + value +
           ", Description:" + description;
}

}  // namespace Zintar
