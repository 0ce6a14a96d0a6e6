// The player-facing framework's rows: settings, sounds, the example shop, the save-game checker.
#include "root/rows/Rows.h"

#include <string>

#include "contracts/presentation/ExampleSignals.h"
#include "presentation/settings/OpenSettingCommand.h"
#include "presentation/views/ShopCommands.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/SoundManager.h"

#include "presentation/savegame/NullSyncOverlayPeers.h"
#include "presentation/savegame/SaveGameChecker.h"

namespace Zintar::Rows::Presentation {

void Settings(RowTable& table) {
    table.Group("BindSettings");
    table.Shared<RequestOpenSettingsSignal>();
    table.Commands<RequestOpenSettingsSignal>().To<OpenSettingCommand>();
}

void Sounds(RowTable& table) {
    table.Group("BindSounds");
    table.Shared<SoundManager>();
}

void Examples(RowTable& table) {
    table.Group("BindExamples");
    table.Commands<ExampleRequestOpenShopSignal>().To<ExampleShopButtonCommand>();
}

void SaveGameChecker(RowTable& table) {
    table.Group("StartIoc");
    // The checker's model-sync peer is the model sync (server rows); a stand-in for the reload peer
    // where nothing else has bound it.
    if (!table.injection().HasBinding<IProgressReloadTargets>())
        table.SharedAs<NullProgressReloadTargets, IProgressReloadTargets>();
    table.Shared<Zintar::SaveGameChecker>();
}

}  // namespace Zintar::Rows::Presentation
