#pragma once
// Texts by key in the player's language, read from "text_config".
#include <memory>
#include <string>

#include "data/models/ConfigModel.h"
#include "data/texts/ILanguageSource.h"
#include "data/texts/TextConfigData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class TextConfigModel : public ConfigModel<TextConfigData> {
public:
    TextConfigModel() = default;
    TextConfigModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncConfigsSignal> syncConfigsSignal,
                    std::shared_ptr<ILanguageSource> settings)
        : ConfigModel(std::move(gameDB), std::move(syncConfigsSignal)), settings(std::move(settings)) {}

    void Inject(ioc::Injector& in);

    // The value of the first row with this key in the player's language. A key
    // with no text in that language gives the key itself (and a warning), so a
    // missing translation shows up on screen instead of as an empty label.
    std::string GetText(const std::string& key) const;

    std::shared_ptr<ILanguageSource> settings;
};

}  // namespace Zintar
