#pragma once
// The base of everything the engine creates and destroys (scene objects and
// components), and `Ref<T>`, the handle to keep one across frames.
//
// Ownership: the engine owns every scene object, a scene object owns its
// components. Code outside the engine holds them as `Ref<T>` (weak: it
// reports a destroyed object as null, just as a destroyed engine object
// compares equal to null) or, where it must keep the memory alive, as a
// `shared_ptr` from `Ref::Lock()` (then `IsAlive()` tells whether the engine
// has destroyed it). Raw pointers returned by lookups are valid for the
// current call; store a `Ref` instead.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Raised when code goes through a handle to an object that has been destroyed.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Raised by operations an object does not support (rewinding a routine, ...).
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object. While its destruction
    // steps (OnDisable, OnDestroyed) run it is still alive, so it can still
    // be found and compared while it unregisters itself.
    bool IsAlive() const { return !destroyed_; }
    // Unique for the process run; a copy gets a new one.
    std::int64_t GetInstanceID() const { return instanceId_; }
    virtual std::string name() const = 0;

protected:
    Object();
    // A copy (made for instantiation) is a new, live object.
    Object(const Object&);
    // Its destruction steps are running.
    bool isDestroying() const { return destroying_; }

private:
    friend class Engine;
    std::int64_t instanceId_;
    bool destroyed_ = false;
    bool destroying_ = false;  // destruction steps under way; not entered twice
};

// Liveness of a plain pointer: false for nullptr and destroyed objects.
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

template <class T>
class Ref {
    static_assert(std::is_polymorphic_v<T>, "Ref<T> refers to engine objects and their interfaces");

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a pointer handed out by the engine (AddComponent, lookups).
    Ref(T* pointer) {
        if (!pointer) return;
        const Object* object = AsObject(pointer);
        if (!object) throw std::invalid_argument("Ref: the pointer is not an engine object");
        auto owner = object->weak_from_this().lock();
        if (!owner) throw std::invalid_argument("Ref: the object is not owned by the engine");
        ptr_ = std::shared_ptr<T>(owner, pointer);
        object_ = object;
    }
    Ref(const std::shared_ptr<T>& pointer) : ptr_(pointer), object_(pointer ? AsObject(pointer.get()) : nullptr) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.Lock()) {}

    // The object while it lives; null once it is destroyed (or the memory gone).
    std::shared_ptr<T> Lock() const {
        auto p = ptr_.lock();
        if (!p || (object_ && !object_->IsAlive())) return {};
        return p;
    }
    // Raw access for the current call; null when destroyed.
    T* Get() const { return Lock().get(); }
    T* operator->() const {
        T* p = Get();
        if (!p) throw MissingReferenceError("the object of this reference has been destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_.reset();
        object_ = nullptr;
    }

    friend bool operator==(const Ref& ref, std::nullptr_t) { return !ref; }
    // Two references are equal when they reach the same live object, or both nothing.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsVoid(Get())) == static_cast<const void*>(AsVoid(other.Get()));
    }
    bool operator==(const T* pointer) const { return Get() == pointer; }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p);
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    template <class U>
    static const void* AsVoid(const U* p) {
        return p ? dynamic_cast<const void*>(p) : nullptr;
    }

    std::weak_ptr<T> ptr_;
    // The same object seen as an engine object; read only while ptr_ is locked.
    const Object* object_ = nullptr;
};

}  // namespace engine
