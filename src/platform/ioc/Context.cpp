/*
 * Builds a context from binders that depend on one another and tracks the views that joined it.
 * Views and context refer to each other weakly: a view watches the context's life record and the
 * context watches the view's link, so either side can be destroyed first. One static pointer names
 * the first context, whose shared binder later contexts join.
 */
#include "platform/ioc/Context.h"

#include <algorithm>

namespace ioc {

namespace {

struct ContextRoot {
    Context* first = nullptr;
};

ContextRoot& Root() {
    static ContextRoot root;
    return root;
}

std::shared_ptr<Binder> SharedBinderToJoin() {
    Context* first = Root().first;
    if (first) return first->injectionBinder().SharedCrossContextBinder();
    return std::make_shared<Binder>();
}

}  // namespace

Context::Context()
    : shared_(SharedBinderToJoin()),
      injection_(shared_),
      commands_(injection_),
      injector_(std::make_shared<IInjector>(injection_)),
      life_(std::make_shared<detail::ContextLife>(detail::ContextLife{this})) {
    if (!Root().first) Root().first = this;
}

Context::~Context() {
    for (const auto& weak : views_) {
        if (auto link = weak.lock()) link->view->context_.reset();
    }
    views_.clear();
    life_->context = nullptr;
    injector_->Invalidate();
    // Contexts still alive keep the old shared binder; the next one made becomes the first and
    // starts a fresh binder, so it does not see their cross-context bindings.
    if (Root().first == this) Root().first = nullptr;
}

Context* Context::FirstContext() { return Root().first; }

void Context::ResetForTests() { Root().first = nullptr; }

void Context::AddView(View& view) {
    if (Context* joined = view.JoinedContext()) {
        if (joined == this) return;
        throw BindingError("the view has already joined another context; it must leave it first");
    }
    // Injection comes before the view is recorded, so a throw from Inject leaves nothing to undo
    // here.
    Injector in(injection_);
    view.Inject(in);
    std::erase_if(views_, [](const std::weak_ptr<detail::ViewLink>& link) { return link.expired(); });
    views_.push_back(view.link_);
    view.context_ = life_;
}

bool Context::RemoveView(View& view) {
    if (view.JoinedContext() != this) return false;
    std::erase_if(views_, [&](const std::weak_ptr<detail::ViewLink>& weak) {
        auto link = weak.lock();
        return !link || link.get() == view.link_.get();
    });
    view.context_.reset();
    return true;
}

std::size_t Context::ViewCount() const {
    return static_cast<std::size_t>(std::count_if(
        views_.begin(), views_.end(), [](const std::weak_ptr<detail::ViewLink>& link) { return !link.expired(); }));
}

// ---- View ----

View::View() : link_(std::make_shared<detail::ViewLink>(detail::ViewLink{this})) {}

// A copy gets its own link, which points at the copy, and starts in no context even if the source
// has joined one.
View::View(const View&) : View() {}

View::~View() { LeaveContext(); }

void View::Inject(Injector&) {}

Context* View::JoinedContext() const {
    auto life = context_.lock();
    return life ? life->context : nullptr;
}

void View::LeaveContext() {
    if (Context* context = JoinedContext()) context->RemoveView(*this);
    context_.reset();
}

}  // namespace ioc
