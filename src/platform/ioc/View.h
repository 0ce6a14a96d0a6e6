#pragma once
// The view role: an object that joins a context, is injected by it, and
// leaves it when destroyed. It knows nothing of the engine; a scene
// component becomes a view by also deriving from ioc::View.
//
//   class HudView : public engine::Component, public ioc::View {
//       void Inject(ioc::Injector& in) override { in.Into(scoreChanged); }
//       ...
//   };
//   context.AddView(hud);       // injects it; hud.JoinedContext() == &context
//   hud.LeaveContext();         // or simply destroy it
//
// The context holds its views weakly: a destroyed view has left, and no
// context keeps a pointer to it. When a context ends first, its views are
// left without a context.
#include <memory>

namespace ioc {

class Context;
class Injector;

namespace detail {
struct ViewLink;
struct ContextLife;
}

class View {
public:
    View();
    // A copy is a new view that has joined no context.
    View(const View& other);
    View& operator=(const View&) = delete;
    virtual ~View();

    // Lists the injected members; a derived view calls its base's Inject first.
    virtual void Inject(Injector& in);

    bool IsRegisteredWithContext() const { return JoinedContext() != nullptr; }
    // The context this view has joined; nullptr when none (or it has ended).
    Context* JoinedContext() const;
    // Leaves the joined context; nothing when there is none.
    void LeaveContext();

private:
    friend class Context;

    std::shared_ptr<detail::ViewLink> link_;
    std::weak_ptr<detail::ContextLife> context_;
};

}  // namespace ioc
