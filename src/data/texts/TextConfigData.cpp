/*
 * Formats a text row as one line for the log.
 */
#include "data/texts/TextConfigData.h"

namespace Zintar {

std::string TextConfigData::ToLogString() const {
    return "TextConfigData: Id:" + id + ", Key: " + key + ", Value: " + value + ", Lang:" + lang;
}

}  // namespace Zintar
