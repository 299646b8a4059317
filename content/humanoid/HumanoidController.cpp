/*
 * Builds the humanoid's animation graph in a fixed order: parameters, one layer, its states with
 * their blend trees or single clips, then the transitions that join them by name. The overload
 * without arguments bakes the clips and hands them to the other, which does all the wiring. At run
 * time the parameters drive both the blends and the transitions, so gameplay code has to keep them
 * up to date.
 */
#include "content/humanoid/HumanoidController.h"

namespace content {

using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorStateTransition;
using engine::BlendTreeType;
using engine::Vector2;
using H = HumanoidController;

namespace {

// Appends one condition to the transition and returns it by reference, so a second call on its
// address puts another condition on the same transition. If and IfNot tests leave the threshold at
// its default.
AnimatorStateTransition& When(AnimatorStateTransition* t, AnimatorConditionMode mode,
                              const char* parameter, float threshold = 0.0f) {
    t->conditions.push_back(AnimatorController::Condition(mode, parameter, threshold));
    return *t;
}

// Returns the pointer it was given, so the result can go straight into When.
AnimatorStateTransition* WithExit(AnimatorStateTransition* t, float exitTime) {
    t->hasExitTime = true;
    t->exitTime = exitTime;
    return t;
}

}  // namespace

std::shared_ptr<AnimatorController> HumanoidController::Build() {
    return Build(HumanoidClips::Build());
}

std::shared_ptr<AnimatorController> HumanoidController::Build(const HumanoidClips& c) {
    auto controller = std::make_shared<AnimatorController>("Humanoid");
    controller->AddFloat(SPEED);
    controller->AddFloat(DIRECTION);
    controller->AddFloat(GROUND_DISTANCE);
    controller->AddFloat(VERTICAL_VELOCITY);
    controller->AddInt(MOVE_AMOUNT);
    // Starts true so that a character whose parameters are not yet written does not meet the
    // ungrounded condition.
    controller->AddBool(IS_GROUNDED, true);
    controller->AddBool(IS_CROUCHING);

    auto& layer = controller->AddLayer(BASE_LAYER);
    layer.iKPass = true;

    // Standing locomotion: y = "Speed" (walk 0.5, run 1, sprint 2; negative backwards),
    // x = "Direction" (strafe walk 0.5, run 1, sprint 2; negative to the left).
    auto& move = layer.AddState(LOCOMOTION);
    move.tree.type = BlendTreeType::FreeformCartesian2D;
    move.tree.SetParameters(DIRECTION, SPEED);
    move.tree.AddChild(c.idle, Vector2(0.0f, 0.0f));
    move.tree.AddChild(c.walk, Vector2(0.0f, 0.5f));
    move.tree.AddChild(c.run, Vector2(0.0f, 1.0f));
    move.tree.AddChild(c.sprint, Vector2(0.0f, 2.0f));
    move.tree.AddChild(c.walkBack, Vector2(0.0f, -0.5f));
    move.tree.AddChild(c.runBack, Vector2(0.0f, -1.0f));
    // The backwards run clip serves twice: 2.8 m/s at 1.3 times the rate gives about 3.6 m/s for
    // the sprint position.
    move.tree.AddChild(c.runBack, Vector2(0.0f, -2.0f)).timeScale = 1.3f;
    move.tree.AddChild(c.strafeLeftWalk, Vector2(-0.5f, 0.0f));
    move.tree.AddChild(c.strafeLeftRun, Vector2(-1.0f, 0.0f));
    move.tree.AddChild(c.strafeLeftRun, Vector2(-2.0f, 0.0f)).timeScale = 1.3f;
    move.tree.AddChild(c.strafeRightWalk, Vector2(0.5f, 0.0f));
    move.tree.AddChild(c.strafeRightRun, Vector2(1.0f, 0.0f));
    move.tree.AddChild(c.strafeRightRun, Vector2(2.0f, 0.0f)).timeScale = 1.3f;

    auto& crouch = layer.AddState(CROUCH);
    crouch.tree.type = BlendTreeType::FreeformCartesian2D;
    crouch.tree.SetParameters(DIRECTION, SPEED);
    crouch.tree.AddChild(c.crouchIdle, Vector2(0.0f, 0.0f));
    crouch.tree.AddChild(c.crouchWalk, Vector2(0.0f, 1.0f));
    // There is no sample at 0.5 here, so a "Speed" of 0.5 falls between the crouched idle and
    // walk.
    crouch.tree.AddChild(c.crouchWalk, Vector2(0.0f, 2.0f)).timeScale = 1.4f;
    crouch.tree.AddChild(c.crouchWalkBack, Vector2(0.0f, -1.0f));
    crouch.tree.AddChild(c.crouchLeft, Vector2(-1.0f, 0.0f));
    crouch.tree.AddChild(c.crouchRight, Vector2(1.0f, 0.0f));

    auto& air = layer.AddState(AIRBORNE);
    air.tree.type = BlendTreeType::Simple1D;
    air.tree.SetParameters(VERTICAL_VELOCITY);
    // Thresholds run in ascending order; a vertical velocity of 2 lies midway between apex and
    // rise.
    air.tree.AddChild(c.fall, -6.0f);
    air.tree.AddChild(c.apex, 0.0f);
    air.tree.AddChild(c.rise, 4.0f);

    layer.AddState(LAND, c.land);
    layer.AddState(JUMP, c.jump);
    layer.AddState(JUMP_MOVE, c.jumpMove);
    layer.AddState(FROM_BELLY, c.fromBelly);
    layer.AddState(FROM_BACK, c.fromBack);
    layer.defaultState = layer.FindStateByName(LOCOMOTION);

    using M = AnimatorConditionMode;
    When(controller->AddTransition(0, LOCOMOTION, CROUCH, 0.25f), M::If, IS_CROUCHING);
    When(controller->AddTransition(0, CROUCH, LOCOMOTION, 0.25f), M::IfNot, IS_CROUCHING);
    // Both conditions go on one transition: ungrounded at 0.2 m stays in the grounded state, at
    // 0.5 m it goes airborne.
    for (const char* grounded : {LOCOMOTION, CROUCH}) {
        auto& t =
            When(controller->AddTransition(0, grounded, AIRBORNE, 0.2f), M::IfNot, IS_GROUNDED);
        When(&t, M::Greater, GROUND_DISTANCE, AIRBORNE_GROUND_DISTANCE);
    }
    When(controller->AddTransition(0, AIRBORNE, LAND, 0.1f), M::If, IS_GROUNDED);
    // A second way into the landing, just before contact: at 0.05 m it needs a downward velocity,
    // so a take-off at that height does not match.
    When(&When(controller->AddTransition(0, AIRBORNE, LAND, 0.1f), M::Less, GROUND_DISTANCE, 0.1f),
         M::Less, VERTICAL_VELOCITY, 0.0f);
    When(controller->AddTransition(0, LAND, CROUCH, 0.2f), M::If, IS_CROUCHING);
    // Movement cuts the landing short at 0.3; otherwise the unconditional transition below waits
    // until 0.85.
    When(WithExit(controller->AddTransition(0, LAND, LOCOMOTION, 0.15f), 0.3f), M::Equals,
         MOVE_AMOUNT, 1.0f);
    WithExit(controller->AddTransition(0, LAND, LOCOMOTION, 0.2f), 0.85f);
    // No transition built here leads into the jump or get-up states, so they must be entered by
    // name from outside; these only lead out.
    for (const char* jump : {JUMP, JUMP_MOVE}) {
        When(WithExit(controller->AddTransition(0, jump, AIRBORNE, 0.15f), 0.85f), M::IfNot,
             IS_GROUNDED);
        When(WithExit(controller->AddTransition(0, jump, LOCOMOTION, 0.2f), 0.95f), M::If,
             IS_GROUNDED);
    }
    for (const char* getUp : {FROM_BELLY, FROM_BACK})
        WithExit(controller->AddTransition(0, getUp, LOCOMOTION, 0.15f), 0.95f);
    return controller;
}

}  // namespace content
