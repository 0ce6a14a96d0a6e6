#pragma once
// The social-connect prompt's component type for templates:
// "ModalPopupPrompt" (the gift and sale panels, the reward texts and picture
// holders, the connect button, the check marks and the animator, linked by
// path). Registering twice replaces the factory with the same one.
namespace Zintar {

class SocialComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
