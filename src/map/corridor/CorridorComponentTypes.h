#pragma once
// The component types the corridor's scene descriptions name: the door
// controller (its values and the names of its doors' parent and wall), the
// back handler, the wall, the touch-gesture detector, the camera, the
// map's animation relay and the images holder (the doors' pictures that the
// unlock-door popup borrows).
namespace Zintar {

struct CorridorComponentTypes {
    static void Register();
};

}  // namespace Zintar
