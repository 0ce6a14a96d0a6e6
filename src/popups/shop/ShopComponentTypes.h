#pragma once
// The shop popup's component types for templates: "ModalPopupShop" (its tab
// contents, tab buttons and pressed looks, close button, currency text,
// store overlay and tutorial hand, linked by path) and the tutorial hand's
// "Pulsar" ("scaleDownLimit", "scaleUpLimit" optional). The shop's rows come
// from the row templates its catalogue names. Registering twice replaces the
// factories with the same ones.
namespace Zintar {

class ShopComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
