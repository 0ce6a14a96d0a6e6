#pragma once
// Base of the framework's and the game's commands: the injected engine
// logger and a Tag, the command's class name, under which it logs.
//
//   class SaveCommand final : public GameCommand {
//   public:
//       void Inject(ioc::Injector& in) override { GameCommand::Inject(in); in.Into(store); }
//       void Execute() override { logger->Log(Tag(), "Execute"); ... }
//   };
//
// A command that must wait calls Retain() in Execute and Release() when its
// work has ended; the commands after it in the same sequence wait until then.
#include <memory>
#include <string>

#include "platform/engine/Logger.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class GameCommand : public ioc::Command {
public:
    std::shared_ptr<engine::ILogger> logger;

    // Lists the injected members; a subclass calls GameCommand::Inject first.
    virtual void Inject(ioc::Injector& in);

    // The command's class name without namespace, unless set otherwise.
    const std::string& Tag() const;
    void Tag(std::string tag) {
        tag_ = std::move(tag);
        tagSet_ = true;
    }
    // Tag = the command's class name without namespace.
    void SetTag();

protected:
    GameCommand() = default;

private:
    // Filled at the first read: during construction the object is not yet of
    // its final class, so its name cannot be taken there.
    mutable std::string tag_;
    mutable bool tagSet_ = false;
};

}  // namespace Zintar
