#pragma once
// Keeps a sprite's drawing order in step with its height in the room: each
// frame the sorting order becomes minus the leading digits of the object's
// world height, padded to at least three digits, so a sprite standing higher
// is drawn behind one standing lower (1.5 and 15 both give -150).
//
// Heights of 0 or below cannot be padded; they keep their leading digits
// unpadded (0 gives 0, -1.5 gives 15). Non-finite heights give 0.
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace Zintar {

class zOrderController final : public engine::CopyableComponent<zOrderController> {
public:
    // The renderer of this object, taken at start; nullptr when it has none.
    engine::Ref<engine::SpriteRenderer> sprite;

    // The leading digits of f: f times ten until it has no fractional part
    // or its magnitude exceeds 100 (then rounded, halves to even); 3.14159
    // gives 314, 2.25 gives 225, 7 gives 7. Saturates at the int range.
    static int FloatToInt(float f);
    // x times ten until it is at least `limit`; x itself when x is not
    // positive (it could never get there). Saturates at the int range.
    static int TrailZeros(int x, int limit);

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(sprite); }

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Zintar
