#include "data/texts/TextConfigModel.h"

#include "devtools/core/Debugger.h"
#include "foundation/logging/CoreLogger.h"

namespace Zintar {

std::string TextConfigModel::GetText(const std::string& key) const {
    Debugger::Assert(settings != nullptr, "TextConfigModel.GetText(key) - the settings are required");
    const std::string language = settings->Language();
    for (const auto& text : _configs)
        if (text.key == key && text.lang == language) return text.value;
    CoreLogger::LogWarning(_loggerModule,
                           "TextConfigModel.GetText - no text for key \"" + key + "\" in language \"" + language + "\"");
    return key;
}

}  // namespace Zintar
