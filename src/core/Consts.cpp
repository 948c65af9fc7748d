/*
 * Resolves the collision layer numbers by name into one shared struct, which the LayerConst
 * accessors read field by field.
 */
#include "core/Consts.h"

#include "platform/scene/Layers.h"

namespace game {
namespace {

// The initializer in layers() is positional, so its names must keep this field order; swapping two
// would still compile but exchange their layers.
struct LayerNumbers {
    int defaultLayer, player, enemy, exp, coin, props;
};

const LayerNumbers& layers() {
    static const LayerNumbers numbers{
        platform::Layers::nameToLayer("Default"), platform::Layers::nameToLayer("Player"),
        platform::Layers::nameToLayer("Enemy"),   platform::Layers::nameToLayer("exp"),
        platform::Layers::nameToLayer("coin"),    platform::Layers::nameToLayer("props"),
    };
    return numbers;
}

}  // namespace

int LayerConst::DEFAULT() {
    return layers().defaultLayer;
}
int LayerConst::PLAYER() {
    return layers().player;
}
int LayerConst::ENEMY() {
    return layers().enemy;
}
int LayerConst::EXP() {
    return layers().exp;
}
int LayerConst::COIN() {
    return layers().coin;
}
int LayerConst::PROPS() {
    return layers().props;
}

}  // namespace game
