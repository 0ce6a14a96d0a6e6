#pragma once
// A component: behaviour attached to a scene object.
//
// How to write one: derive from engine::Component (or, to make it copyable
// by Instantiate, from engine::CopyableComponent<YourType>), override the
// lifecycle steps you need, and add it with `object->AddComponent<YourType>(args...)`.
//
// Lifecycle, as the engine calls it:
//   OnCreate       once: at AddComponent when the object is active in the
//                  hierarchy, else when the object first becomes so. For an
//                  instantiated subtree every creation of the batch comes
//                  before any start.
//   OnEnable       each time it becomes enabled on an active object (right after OnCreate the first time).
//   OnStart        once, in the frame's start phase, before its first OnUpdate
//                  (so never inside the call that created it); waits while the
//                  component is disabled or its object inactive.
//   OnFixedUpdate / OnUpdate / OnLateUpdate   per frame, once started, while enabled and active.
//   OnDisable      each time it stops being enabled and active (also before destruction).
//   OnDestroyed    once, when it is destroyed, if OnCreate ran.
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit / OnLevelLoaded
//                  application notices, delivered to created components of active objects.
// A derived class's step replaces its base's unless it calls it. An
// exception thrown by a step is logged on the engine's error channel and goes
// no further.
//
// Routines run on a component: StartCoroutine runs the first step inside the
// call; the routine stops when the component or its object is destroyed or
// the object is deactivated (disabling the component alone does not stop it).
//
// Delayed calls: Invoke(method, delay) calls the component's own method of
// that name (its MessageTable, without an argument) once `delay` seconds of
// game time have passed, so never while the time scale is 0. Due calls run in
// the Routines phase, after the BeforeRoutines hooks and before the routines,
// earliest first and, at equal times, in the order they were asked for; a call
// asked for during that run waits for the next frame. A call of a destroyed
// component is dropped; one that comes due while the object is inactive in
// the hierarchy is dropped too (disabling the component alone does not stop
// it). A name the component does not list is logged as an error when due.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/MessageTable.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class CloneMap;

class Component : public Object {
public:
    ~Component() override;

    // Throw MissingReferenceError once the component or its object is destroyed.
    SceneObject& sceneObject() const;
    Transform& transform() const;
    // The scene object's name ("" once destroyed).
    std::string name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // The most derived type's name, readable (for logs).
    std::string TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs the routine's first step now; later steps as its yields ask. On a
    // destroyed component or an inactive object nothing runs: the error is
    // logged and the returned handle has already ended (status Stopped). An
    // empty routine throws std::invalid_argument.
    RoutineHandle StartCoroutine(Routine routine);
    // Ends the routine (if it runs on this component); it is not stepped again.
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // See "Delayed calls" above. A negative or non-finite delay counts as 0.
    void Invoke(std::string_view method, float delay);
    // Drops every pending call of this component, or those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    void SendMessage(std::string_view method, const std::any& argument = {}) const;
    void BroadcastMessage(std::string_view method, const std::any& argument = {}) const;

    // The clone hook Instantiate uses. The default says "not copyable"
    // (nullptr); CopyableComponent implements it with the copy constructor.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }
    // Called on each copy after a whole subtree has been copied, so a copy can
    // point its references at the copies of objects inside that subtree.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }
    // The methods callable by name (see MessageTable.h); none by default.
    virtual const MessageTable* Messages() const { return nullptr; }

protected:
    Component() = default;
    // A copy is a new, unattached component; only `enabled` is carried over.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnLevelLoaded(int level) { (void)level; }

private:
    friend class Engine;
    friend class SceneObject;

    std::weak_ptr<SceneObject> owner_;
    // The same object, read while owner_ has not expired (no count taken on every look-up).
    SceneObject* ownerRaw_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate delivered
    bool live_ = false;     // OnEnable delivered and OnDisable not yet
    bool started_ = false;  // OnStart delivered
};

// Base for components that Instantiate may copy with their copy constructor:
//     class Door : public engine::CopyableComponent<Door> { ... };
//     class Gate : public engine::CopyableComponent<Gate, Door> { ... };
// References to objects inside the copied subtree are re-pointed in
// RemapReferences (see CloneMap).
template <class Derived, class Base = Component>
class CopyableComponent : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T>
T& MessageTable::Receiver(Component& c) {
    return dynamic_cast<T&>(c);
}

}  // namespace engine

#include "platform/engine/SceneObject.h"
