/*
 * Stands in for the Java side of the app without a JVM, using an in-memory runtime that logs calls
 * and answers them from registered fakes. Operations on JavaObject and JavaClass become a JavaCall
 * passed to JavaRuntime::Dispatch, which records it and then runs the fake stored for its class
 * and method. Calls in the other direction go through InvokeProxy, which logs them in the same
 * list. JavaValue carries arguments and results and is read back with strict type checks. The log,
 * fakes, missing classes and id counter belong to one replaceable runtime and are accessed under
 * its mutex.
 */
#include "platform/native/JavaBridge.h"

namespace native {

namespace {

const char* TypeName(JavaValue::Type type) {
    switch (type) {
        case JavaValue::Type::Null: return "null";
        case JavaValue::Type::Boolean: return "java.lang.Boolean";
        case JavaValue::Type::Int: return "java.lang.Integer";
        case JavaValue::Type::Long: return "java.lang.Long";
        case JavaValue::Type::Double: return "java.lang.Double";
        case JavaValue::Type::String: return "java.lang.String";
        case JavaValue::Type::Object: return "object";
        case JavaValue::Type::Proxy: return "proxy";
    }
    return "?";
}

}  // namespace

// A null pointer leaves type_ at its default, so Type::Object implies a non-null object_.
// JavaTypeName and ToString dereference it without a check on that basis; the proxy constructor
// keeps the same rule.
JavaValue::JavaValue(std::shared_ptr<JavaObject> object) {
    if (object) {
        type_ = Type::Object;
        object_ = std::move(object);
    }
}

JavaValue::JavaValue(std::shared_ptr<JavaProxy> proxy) {
    if (proxy) {
        type_ = Type::Proxy;
        proxy_ = std::move(proxy);
    }
}

std::string JavaValue::JavaTypeName() const {
    if (type_ == Type::Object) return object_->ClassName();
    if (type_ == Type::Proxy) return proxy_->InterfaceName();
    return TypeName(type_);
}

std::string JavaValue::ToString() const {
    switch (type_) {
        case Type::Null: return "null";
        case Type::Boolean: return bool_ ? "true" : "false";
        // Int and Long share the long_ field, so only the suffix tells them apart: 5 prints as 5
        // for an Int and 5L for a Long.
        case Type::Int: return std::to_string(long_);
        case Type::Long: return std::to_string(long_) + "L";
        case Type::Double: return std::to_string(double_);
        case Type::String: return "\"" + text_ + "\"";
        case Type::Object: return object_->ClassName() + "#" + std::to_string(object_->Id());
        case Type::Proxy: return "proxy " + proxy_->InterfaceName();
    }
    return "?";
}

// The match is exact, with no widening: AsLong on an Int throws "cannot read java.lang.Integer as
// java.lang.Long".
void JavaValue::Expect(Type type) const {
    if (type_ != type) {
        throw JavaException(std::string("cannot read ") + JavaTypeName() + " as " + TypeName(type));
    }
}

bool JavaValue::AsBool() const {
    Expect(Type::Boolean);
    return bool_;
}

std::int32_t JavaValue::AsInt() const {
    Expect(Type::Int);
    return static_cast<std::int32_t>(long_);
}

std::int64_t JavaValue::AsLong() const {
    Expect(Type::Long);
    return long_;
}

double JavaValue::AsDouble() const {
    Expect(Type::Double);
    return double_;
}

std::optional<std::string> JavaValue::AsString() const {
    // Null is a legal Java string reference, so it gives nullopt, distinct from an empty string.
    // The primitive readers throw on Null instead.
    if (type_ == Type::Null) return std::nullopt;
    Expect(Type::String);
    return text_;
}

std::shared_ptr<JavaObject> JavaValue::AsObject() const {
    if (type_ == Type::Null) return nullptr;
    Expect(Type::Object);
    return object_;
}

std::shared_ptr<JavaProxy> JavaValue::AsProxy() const {
    if (type_ == Type::Null) return nullptr;
    Expect(Type::Proxy);
    return proxy_;
}

// Lists the runtime types of the arguments, not declared ones: show with an Int and a Null gives
// "show(java.lang.Integer,null)".
std::string JavaCall::Signature() const {
    std::string text = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ",";
        text += args[i].JavaTypeName();
    }
    return text + ")";
}

std::shared_ptr<JavaObject> JavaObject::New(const std::string& className, JavaArgs args) {
    JavaRuntime& vm = JavaRuntime::Instance();
    JavaCall call{JavaCall::Kind::New, className, 0, "<init>", std::move(args)};
    // Dispatch comes first so that a missing class throws before an id is used up. The logged call
    // therefore carries id 0, and a fake's return value is ignored.
    vm.Dispatch(std::move(call));
    return std::make_shared<JavaObject>(className, vm.NextId());
}

JavaValue JavaObject::Call(const std::string& method, JavaArgs args) {
    if (disposed_) throw JavaException("call on a released object " + className_ + "." + method);
    return JavaRuntime::Instance().Dispatch({JavaCall::Kind::Instance, className_, id_, method, std::move(args)});
}

JavaValue JavaObject::Get(const std::string& field) {
    if (disposed_) throw JavaException("field of a released object " + className_ + "." + field);
    return JavaRuntime::Instance().Dispatch({JavaCall::Kind::Field, className_, id_, field, {}});
}

void JavaObject::Dispose() {
    if (disposed_) return;
    // Set before dispatching, so a repeated Dispose returns early and logs no second release.
    disposed_ = true;
    JavaRuntime::Instance().Dispatch({JavaCall::Kind::Release, className_, id_, "release", {}});
}

JavaClass::JavaClass(std::string className) : className_(std::move(className)) {}

JavaValue JavaClass::CallStatic(const std::string& method, JavaArgs args) const {
    if (disposed_) throw JavaException("static call on a released class " + className_);
    return JavaRuntime::Instance().Dispatch({JavaCall::Kind::Static, className_, 0, method, std::move(args)});
}

JavaValue JavaClass::GetStatic(const std::string& field) const {
    if (disposed_) throw JavaException("static field of a released class " + className_);
    return JavaRuntime::Instance().Dispatch({JavaCall::Kind::StaticField, className_, 0, field, {}});
}

void JavaClass::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    JavaRuntime::Instance().Dispatch({JavaCall::Kind::Release, className_, 0, "release", {}});
}

namespace {
std::unique_ptr<JavaRuntime>& Slot() {
    static std::unique_ptr<JavaRuntime> runtime = std::make_unique<JavaRuntime>();
    return runtime;
}
}  // namespace

JavaRuntime& JavaRuntime::Instance() { return *Slot(); }

// Drops the log, fakes, missing classes and id counter together. References obtained earlier from
// Instance() dangle afterwards.
void JavaRuntime::ResetForTests() { Slot() = std::make_unique<JavaRuntime>(); }

void JavaRuntime::On(const std::string& className, const std::string& method, Fake fake) {
    std::lock_guard lock(mutex_);
    // One fake serves every kind of call with this key, including field reads and "<init>";
    // registering again replaces it.
    fakes_[{className, method}] = std::move(fake);
}

void JavaRuntime::Answer(const std::string& className, const std::string& method, JavaValue value) {
    On(className, method, [value](const JavaCall&) { return value; });
}

void JavaRuntime::MissingClass(const std::string& className) {
    std::lock_guard lock(mutex_);
    // Only construction checks this set; static calls on the class still get an answer.
    missing_.insert(className);
}

std::shared_ptr<JavaObject> JavaRuntime::Make(const std::string& className) {
    return std::make_shared<JavaObject>(className, NextId());
}

JavaValue JavaRuntime::InvokeProxy(JavaProxy& proxy, const std::string& method, JavaArgs args) {
    {
        // The lock covers just the logging, so the proxy's handler can call back into the runtime.
        std::lock_guard lock(mutex_);
        calls_.push_back({JavaCall::Kind::ProxyInvoke, proxy.InterfaceName(), 0, method, args});
    }
    return proxy.Invoke(method, args);
}

std::vector<JavaCall> JavaRuntime::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<JavaCall> JavaRuntime::CallsTo(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaCall> found;
    for (const JavaCall& call : calls_) {
        // Compares the name alone, so calls of any class or kind match, field reads included.
        if (call.method == method) found.push_back(call);
    }
    return found;
}

void JavaRuntime::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::int64_t JavaRuntime::NextId() {
    std::lock_guard lock(mutex_);
    return nextId_++;
}

JavaValue JavaRuntime::Dispatch(JavaCall call) {
    Fake fake;
    {
        std::lock_guard lock(mutex_);
        // Logged before anything can throw, so failed constructions also appear in Calls().
        calls_.push_back(call);
        if (call.kind == JavaCall::Kind::Release) return {};
        if (call.kind == JavaCall::Kind::New && missing_.count(call.className) > 0) {
            throw JavaException("java.lang.ClassNotFoundException: " + call.className);
        }
        auto found = fakes_.find({call.className, call.method});
        // Copied out so that the fake stays valid after unlocking, even if On replaces it while it
        // runs.
        if (found != fakes_.end()) fake = found->second;
    }
    // Outside the lock: a fake may call back into the runtime.
    return fake ? fake(call) : JavaValue();
}

}  // namespace native
