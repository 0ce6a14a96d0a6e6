/*
 * Invoking an empty std::function throws std::bad_function_call; these overloads, for zero to
 * three arguments, test for that first and return silently.
 */
#pragma once
#include <functional>
#include <type_traits>

namespace Zintar {

// Calls an action only when it is present.
class ActionExtensions {
public:
    static void SafeFire(const std::function<void()>& action) {
        if (action) action();
    }
    // type_identity_t keeps arg1 out of deduction, so A1 comes from the action alone: for an
    // action taking float, passing 1 converts the int instead of failing on conflicting types.
    template <class A1>
    static void SafeFire(const std::function<void(A1)>& action, std::type_identity_t<A1> arg1) {
        if (action) action(arg1);
    }
    template <class A1, class A2>
    static void SafeFire(const std::function<void(A1, A2)>& action, std::type_identity_t<A1> arg1,
                         std::type_identity_t<A2> arg2) {
        if (action) action(arg1, arg2);
    }
    template <class A1, class A2, class A3>
    static void SafeFire(const std::function<void(A1, A2, A3)>& action, std::type_identity_t<A1> arg1,
                         std::type_identity_t<A2> arg2, std::type_identity_t<A3> arg3) {
        if (action) action(arg1, arg2, arg3);
    }
};

}  // namespace Zintar
