/*
 * Looks up a text by scanning the loaded rows in order, matching both key and language.
 */
#include "data/texts/TextConfigModel.h"

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

void TextConfigModel::Inject(ioc::Injector& in) {
    // The base class takes its own dependencies first, then the language source is added.
    ConfigModel::Inject(in);
    in.Into(settings);
}

std::string TextConfigModel::GetText(const std::string& key) const {
    Debugger::Assert(settings != nullptr, "TextConfigModel.GetText(key) - the settings are required");
    // Read anew on each call, so a change of language takes effect at the next lookup.
    const std::string language = settings->Language();
    for (const auto& text : configs_)
        if (text.key == key && text.lang == language) return text.value;
    CoreLogger::LogWarning(loggerModule_, [&] {
        return "TextConfigModel.GetText - no text for key \"" + key + "\" in language \"" + language + "\"";
    });
    return key;
}

}  // namespace Zintar
