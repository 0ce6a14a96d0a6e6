#pragma once
// The rate-us popups' component types for templates, their parts linked by
// path: "ModalPopupRateUs" (the never-show toggle and the animator) and the
// framework's "RateUsView" (its never-show toggle). Registering twice
// replaces the factories with the same ones.
namespace Zintar {

class RateUsComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
