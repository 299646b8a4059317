/*
 * Links controller and animator in both directions. Update copies the controller's state into
 * animator parameters, and AnimatorMove chooses a speed from the same state and hands it back
 * through ControlSpeed, which drives the body. The three references are set by Initialize, and a
 * method that finds one it needs empty does nothing.
 */
#include "game/character/TPCAnimatorHandler.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/character/TPController.h"

namespace Tarnwick::Runtime {

void TPCAnimatorHandler::Initialize(engine::Animator* animator, engine::Transform* transform,
                                    TPController* controller) {
    this->animator.Reset(animator);
    this->transform.Reset(transform);
    this->controller.Reset(controller);
}

IController* TPCAnimatorHandler::GetController() const {
    return controller.Get();
}

void TPCAnimatorHandler::Update() {
    engine::Animator* a = animator.Get();
    TPController* c = controller.Get();
    if (a == nullptr || c == nullptr)
        return;
    const float dt = engine::Time::DeltaTime();
    a->SetFloat(SpeedHash, c->GetSpeed(), DAMP_TIME, dt);
    // Outside strafing the parameter keeps its last value; likewise the vertical velocity below is
    // written only in the air.
    if (c->LocomotionTypeIs(LocomotionType::Strafe))
        a->SetFloat(DirectionHash, c->GetDirection(), DAMP_TIME, dt);
    if (!c->IsGrounded())
        a->SetFloat(VerticalVelocityHash, c->GetVerticalVelocity());
    a->SetFloat(GroundDistanceHash, c->GetGroundDistance());
    a->SetInteger(MoveAmountHash, c->GetMoveAmount() > 0.0f ? 1 : 0);
    a->SetBool(IsGroundedHash, c->IsGrounded());
    a->SetBool(IsCrouchingHash, c->IsCrouching());
}

void TPCAnimatorHandler::AnimatorMove() {
    engine::Animator* a = animator.Get();
    TPController* c = controller.Get();
    engine::Transform* t = transform.Get();
    if (a == nullptr || c == nullptr || t == nullptr || !c->IsGrounded())
        return;
    // Must come before ControlSpeed, which takes the driving direction from the transform's
    // rotation.
    t->SetRotation(a->rootRotation());

    const float m = c->GetMoveAmount();
    const bool crouching = c->IsCrouching();
    float velocity = m;
    auto pick = [](const TPController::Speed& set, float b) {
        if (b <= 0.5f)
            return set.GetWalk();
        if (b <= 1.0f)
            return set.GetRun();
        return set.GetSprint();
    };
    if (c->LocomotionTypeIs(LocomotionType::Free)) {
        // Sprinting passes a value above 1 to reach the third speed; otherwise the move amount
        // decides, so 0.4 walks and 0.8 runs. An amount of 0 also picks the walk speed, but the
        // controller scales it by its own zero input.
        const float b = c->IsSprinting() ? 2.0f : m;
        velocity = pick(crouching ? c->GetFreeCrouchSpeed() : c->GetFreeSpeed(), b);
    } else if (c->LocomotionTypeIs(LocomotionType::Strafe)) {
        const float b = c->IsSprinting() ? 1.5f : m;
        velocity = pick(crouching ? c->GetStrafeCrouchSpeed() : c->GetStrafeSpeed(), b);
    }
    c->ControlSpeed(velocity);
}

void TPCAnimatorHandler::ResetParameters() {
    engine::Animator* a = animator.Get();
    if (a == nullptr)
        return;
    a->SetFloat(SpeedHash, 0.0f);
    a->SetFloat(DirectionHash, 0.0f);
    a->SetFloat(VerticalVelocityHash, 0.0f);
    a->SetInteger(MoveAmountHash, 0);
}

}  // namespace Tarnwick::Runtime
