/*
 * Plays one floating text on a pooled object. initDamageText colours and places it, then starts a
 * scale tween and a move sequence side by side; the sequence's last step recycles the object. The
 * same object is set up again on its next use, so each call first drops the tweens of the one
 * before.
 */
#include "ui/DamageText.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"

namespace game {

void DamageText::onStart() {
    object().setName(NodePoolNameConst::DEMAGE_TEXT);
    platform::checkSceneRefs(*this, "DamageText", {SCENE_REF(damageText)});
}

bool DamageText::colorOf(FlyTextType type, platform::Vec4& color) {
    switch (type) {
        case FlyTextType::DamageText:
            color = {1.f, 1.f, 1.f, 1.f};
            return true;
        case FlyTextType::HurtText:
            color = {1.f, 0.f, 0.f, 1.f};
            return true;
        case FlyTextType::GetCoin:
            color = {1.f, 0.92156863f, 0.015686275f, 1.f};
            return true;
        case FlyTextType::AddHp:
            color = {0.f, 1.f, 0.f, 1.f};
            return true;
        case FlyTextType::AddHudun:
            color = {0.5f, 0.5f, 0.5f, 1.f};
            return true;
    }
    return false;
}

void DamageText::initDamageText(platform::Transform* parent, const platform::Vec3& pos, std::string_view text,
                                FlyTextType type) {
    // A type that colorOf does not know leaves the colour as it was, since the output is written
    // only for known kinds.
    colorOf(type, damageText->color);
    platform::SceneObject& self = object();
    // A sequence left from an earlier use would still move this object and could recycle it in the
    // middle of the new text.
    platform::Tweens::kill(self);
    transform().setParent(parent, true);
    transform().setLocalScale(platform::Vec3{platform::Random::range(kMinScale, kMaxScale)});
    transform().setPosition(pos);
    damageText->setText(text);
    // Rise and grow together, rest, then back to the pool.
    const float riseTo = transform().localPosition().y + kRiseHeight;
    platform::Tweens::scale(self, 1.f, kRiseSeconds);
    // The text rises for 0.3 s and rests for 0.2 s, so the object goes back to the pool after 0.5
    // s.
    platform::Tweens::sequence(self)
        .append(platform::Tweens::localMoveY(self, riseTo, kRiseSeconds))
        .appendInterval(kRestSeconds)
        .appendCallback([&self] { GameObjectPool::Instance().RecycleObj(self); });
}

}  // namespace game
