#pragma once
// The mystery-box folder's component types for templates:
// "MysteryBoxAnimatorDispatch", on an animated box object, turning its clips'
// events into the box signals. Registering twice replaces the factory with
// the same one.
namespace Zintar {

class MysteryBoxComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
