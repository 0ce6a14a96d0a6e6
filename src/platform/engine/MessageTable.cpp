/*
 * Finds a component's callable method by name and turns the loosely typed message argument into
 * the parameter type that method takes. Find returns an invoker; one stored by Add for a method
 * with a parameter runs the matching Convert, then calls the method or, on failure,
 * ReportBadArgument. Tables are chained by raw pointer, so an inherited table must outlive those
 * built on it.
 */
#include "platform/engine/MessageTable.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/Debug.h"

namespace engine {

// The nearest table wins, so a derived entry hides an inherited one of the same name; within one
// table the first added wins. The result points into entries_, and adding an entry can invalidate
// it.
const MessageTable::Invoker* MessageTable::Find(std::string_view name) const {
    for (const MessageTable* table = this; table; table = table->inherited_) {
        for (const auto& entry : table->entries_)
            if (entry.name == name) return &entry.invoke;
    }
    return nullptr;
}

void MessageTable::ReportBadArgument(const std::string& name, const char* expected, const std::any& got) {
    Debug::LogError("message " + name + ": cannot pass an argument of type " +
                    (got.has_value() ? std::string(got.type().name()) : std::string("<none>")) + " (needs " +
                    expected + ")");
}

namespace {
// Reads any numeric or bool argument as a double.
bool AsNumber(const std::any& arg, double& out) {
    // The pointer form of any_cast matches the exact stored type only, so each accepted type needs
    // its own line; a short, say, is refused.
    if (auto* v = std::any_cast<int>(&arg)) return out = *v, true;
    if (auto* v = std::any_cast<float>(&arg)) return out = *v, true;
    if (auto* v = std::any_cast<double>(&arg)) return out = *v, true;
    if (auto* v = std::any_cast<long>(&arg)) return out = static_cast<double>(*v), true;
    if (auto* v = std::any_cast<long long>(&arg)) return out = static_cast<double>(*v), true;
    if (auto* v = std::any_cast<unsigned>(&arg)) return out = *v, true;
    if (auto* v = std::any_cast<std::int64_t>(&arg)) return out = static_cast<double>(*v), true;
    if (auto* v = std::any_cast<bool>(&arg)) return out = *v ? 1 : 0, true;
    return false;
}
}  // namespace

bool MessageTable::Convert(const std::any& arg, std::string& out) {
    if (auto* s = std::any_cast<std::string>(&arg)) return out = *s, true;
    // A null pointer is refused, as a std::string cannot be assigned from one.
    if (auto* s = std::any_cast<const char*>(&arg)) return *s ? (out = *s, true) : false;
    if (auto* s = std::any_cast<std::string_view>(&arg)) return out = std::string(*s), true;
    return false;
}

bool MessageTable::Convert(const std::any& arg, int& out) {
    double d;
    // The range is checked before the cast because casting an out-of-range double to int is
    // undefined. Fractions are cut toward zero: 2.9 gives 2, -2.9 gives -2.
    if (!AsNumber(arg, d) || !std::isfinite(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

bool MessageTable::Convert(const std::any& arg, float& out) {
    double d;
    if (!AsNumber(arg, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool MessageTable::Convert(const std::any& arg, double& out) { return AsNumber(arg, out); }

bool MessageTable::Convert(const std::any& arg, bool& out) {
    // Stricter than the numeric overloads: a bool passes as a number, but the int 1 does not pass
    // as a bool.
    if (auto* b = std::any_cast<bool>(&arg)) return out = *b, true;
    return false;
}

}  // namespace engine
