#pragma once
// The application kernel as everyone reaches it (GameApplication::Instance()):
// the framework services it resolved at start-up, its task and routine
// factory, its modules and the application events.
#include <memory>

#include "core/services/IModuleContainer.h"
#include "core/services/IServiceResolver.h"
#include "kernel/application/IApplicationEvents.h"
#include "kernel/application/IComponentContainer.h"
#include "kernel/application/IConfigurationService.h"
#include "kernel/application/ISceneController.h"
#include "contracts/presentation/IAssetManager.h"
#include "contracts/presentation/IBackButtonService.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/presentation/ISceneManager.h"
#include "contracts/presentation/PopupResult.h"
#include "contracts/vexa/ILocalNotificationServices.h"

namespace Zintar {

class IGameApplication : public virtual ISceneController, public virtual IComponentContainer, public virtual ITransform {
public:
    // A service whose provider never initialised reads as none.
    virtual std::shared_ptr<AssetManagement::IAssetManager> AssetManager() const = 0;
    virtual std::shared_ptr<ILocalNotificationServices> NotificationServices() const = 0;
    virtual std::shared_ptr<Zintar::SceneManager::ISceneManager> SceneManager() const = 0;
    virtual std::shared_ptr<IGeneralDialogService> GeneralDialog() const = 0;
    virtual std::shared_ptr<IBackButtonService> BackButtonService() const = 0;
    // TaskFactory(), Dispatcher() and RoutineFactory() come from ISceneController.
    virtual std::shared_ptr<IModalityManager> ModalityManager() const = 0;
    virtual IApplicationEvents& ApplicationEvents() = 0;
    virtual std::shared_ptr<IConfigurationService> Configuration() const = 0;
    virtual IServiceResolver& ServiceResolver() = 0;
    virtual IModuleContainer& ModuleContainer() = 0;
    virtual bool IocServicesInitDone() const = 0;
    virtual void IocServicesInitDone(bool done) = 0;
    virtual Publishing::PopupResultHandler PopupResultHandler() const = 0;
};

}  // namespace Zintar
