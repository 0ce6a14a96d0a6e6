#pragma once
// The Android runtime bridge stand-in: Java objects and classes by name,
// static and instance calls with boxed arguments of exact Java types, fields,
// and proxies that implement a Java interface in process.
//
// There is no Java here. Every call goes to JavaRuntime, which records it
// (kind, class, object, method, argument types and values) and answers it
// with the fake scripted for that class and method; an unscripted call
// answers Java null. Tests script the native side through it and assert the
// exact Java names and argument orders the Android code paths send.
//
//   auto& vm = native::JavaRuntime::Instance();
//   vm.On("com.example.Foo", "getAge", [](const native::JavaCall&) { return native::JavaValue(7); });
//   auto foo = native::JavaObject::New("com.example.Foo");
//   int age = foo->Call("getAge").AsInt();                 // 7, recorded as getAge()
//
// Rules:
// - A JavaValue keeps its Java type: a C++ int is a java.lang.Integer, an
//   std::int64_t a java.lang.Long, a bool a java.lang.Boolean, text a
//   java.lang.String. Reading it as another type throws JavaException, as the
//   bridge does on a mismatched unboxing.
// - A fake that throws JavaException makes the call throw it to the caller.
// - Creating an object of a class marked missing (MissingClass) throws
//   JavaException, as constructing an unknown Java class does.
// - Calls may come from other threads (native callbacks); the runtime's
//   records are guarded by one lock, fakes run outside it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace native {

class JavaObject;
class JavaProxy;

// A failure on the Java side (unknown class, a thrown Java exception, a bad unboxing).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaValue {
public:
    enum class Type { Null, Boolean, Int, Long, Double, String, Object, Proxy };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : type_(Type::Boolean), bool_(value) {}
    JavaValue(std::int32_t value) : type_(Type::Int), long_(value) {}
    JavaValue(std::int64_t value) : type_(Type::Long), long_(value) {}
    JavaValue(double value) : type_(Type::Double), double_(value) {}
    JavaValue(const char* value) : JavaValue(value ? std::optional<std::string>(value) : std::nullopt) {}
    JavaValue(std::string value) : type_(Type::String), text_(std::move(value)) {}
    // A text that may be Java null.
    JavaValue(std::optional<std::string> value) {
        if (value) *this = JavaValue(std::move(*value));
    }
    JavaValue(std::shared_ptr<JavaObject> object);
    JavaValue(std::shared_ptr<JavaProxy> proxy);

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    // "java.lang.Boolean", "java.lang.Integer", "java.lang.Long", "java.lang.Double",
    // "java.lang.String", an object's class, a proxy's interface; "null".
    std::string JavaTypeName() const;
    // The value as a test reads it: true, 7, 7L, "text", ClassName#id, null.
    std::string ToString() const;

    bool AsBool() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    // Java null reads as nullopt; another type throws.
    std::optional<std::string> AsString() const;
    // Java null reads as nullptr; another type throws.
    std::shared_ptr<JavaObject> AsObject() const;
    std::shared_ptr<JavaProxy> AsProxy() const;

private:
    void Expect(Type type) const;

    Type type_ = Type::Null;
    bool bool_ = false;
    std::int64_t long_ = 0;
    double double_ = 0;
    std::string text_;
    std::shared_ptr<JavaObject> object_;
    std::shared_ptr<JavaProxy> proxy_;
};

using JavaArgs = std::vector<JavaValue>;

struct JavaCall {
    enum class Kind { New, Static, Instance, StaticField, Field, Release, ProxyInvoke };
    Kind kind = Kind::Instance;
    std::string className;
    // The object's id for instance calls, fields and releases; 0 otherwise.
    std::int64_t objectId = 0;
    // The method or field name; "<init>" for New, "release" for Release.
    std::string method;
    JavaArgs args;

    // "getPackageInfo(java.lang.String,java.lang.Integer)"
    std::string Signature() const;
};

// An object on the Java side, held by the game until released.
class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    // new className(args...), recorded; throws JavaException for a missing class.
    static std::shared_ptr<JavaObject> New(const std::string& className, JavaArgs args = {});

    const std::string& ClassName() const { return className_; }
    std::int64_t Id() const { return id_; }
    JavaValue Call(const std::string& method, JavaArgs args = {});
    JavaValue Get(const std::string& field);
    // Releases the Java reference (recorded once); later calls throw.
    void Dispose();
    bool Disposed() const { return disposed_; }

    // Made by the runtime, as a reference the Java side hands back.
    JavaObject(std::string className, std::int64_t id) : className_(std::move(className)), id_(id) {}

private:
    std::string className_;
    std::int64_t id_;
    bool disposed_ = false;
};

// A Java class by name: static calls and static fields.
class JavaClass {
public:
    explicit JavaClass(std::string className);
    const std::string& ClassName() const { return className_; }
    JavaValue CallStatic(const std::string& method, JavaArgs args = {}) const;
    JavaValue GetStatic(const std::string& field) const;
    void Dispose();

private:
    std::string className_;
    bool disposed_ = false;
};

// A C++ object that implements a Java interface; the Java side calls Invoke.
class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& InterfaceName() const { return interfaceName_; }
    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args) = 0;

private:
    std::string interfaceName_;
};

// The stand-in Java runtime: records and scripted answers. Process-wide.
class JavaRuntime {
public:
    using Fake = std::function<JavaValue(const JavaCall&)>;

    static JavaRuntime& Instance();
    static void ResetForTests();

    // The answer to className.method (static or instance calls, and fields of that name).
    void On(const std::string& className, const std::string& method, Fake fake);
    // Always this value.
    void Answer(const std::string& className, const std::string& method, JavaValue value);
    // Creating an object of this class throws JavaException.
    void MissingClass(const std::string& className);
    // A reference as the Java side hands one out (not recorded as a New).
    std::shared_ptr<JavaObject> Make(const std::string& className);

    // Calls the Java side makes on a proxy the game handed to it (recorded).
    JavaValue InvokeProxy(JavaProxy& proxy, const std::string& method, JavaArgs args);

    std::vector<JavaCall> Calls() const;
    // The calls of that method name (any class), in order.
    std::vector<JavaCall> CallsTo(const std::string& method) const;
    void ClearCalls();

    // Used by the bridge classes.
    JavaValue Dispatch(JavaCall call);
    std::int64_t NextId();

private:
    mutable std::mutex mutex_;
    std::vector<JavaCall> calls_;
    std::map<std::pair<std::string, std::string>, Fake> fakes_;
    std::set<std::string> missing_;
    std::int64_t nextId_ = 1;
};

}  // namespace native
