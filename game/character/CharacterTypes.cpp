#include "game/character/CharacterTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/character/ICameraFOV.h"
#include "game/character/IController.h"
#include "game/character/IDeathCamera.h"
#include "game/character/IHealth.h"
#include "game/character/IRagdoll.h"
#include "game/character/IRespawnManager.h"
#include "game/character/IRoutineCallbacks.h"
#include "game/character/IScreenFade.h"
#include "game/character/InputController.h"
#include "game/character/LocomotionType.h"
#include "game/character/StandaloneController.h"
#include "game/character/TPController.h"

namespace {

using namespace Tarnwick::Runtime;

void RegisterContracts(engine::TypeRegistry& registry) {
    registry.AddEnum<LocomotionType>(
        "LocomotionType", {{"Strafe", LocomotionType::Strafe}, {"Free", LocomotionType::Free}});

    registry.AddInterface<IController>("IController")
        .Method("GetDirection", &IController::GetDirection)
        .Method("GetSpeed", &IController::GetSpeed)
        .Method("GetGroundDistance", &IController::GetGroundDistance)
        .Method("GetMoveAmount", &IController::GetMoveAmount)
        .Method("GetRawMoveAmount", &IController::GetRawMoveAmount)
        .Method("GetVerticalVelocity", &IController::GetVerticalVelocity)
        .Method("LocomotionTypeIs", &IController::LocomotionTypeIs)
        .Method("IsJumping", &IController::IsJumping)
        .Method("IsSprinting", &IController::IsSprinting)
        .Method("IsCrouching", &IController::IsCrouching)
        .Method("IsGrounded", &IController::IsGrounded)
        .Method("IsSliding", &IController::IsSliding)
        .Method("GetVelocity", &IController::GetVelocity)
        .Method("SetColliderHeight", &IController::SetColliderHeight)
        .Method("GetColliderHeight", &IController::GetColliderHeight)
        .Method("GetGroundLayer", &IController::GetGroundLayer)
        .Method("Enabled", [](IController& c, bool enabled) { c.Enabled(enabled); })
        .Method("IsEnabled", [](IController& c) { return c.Enabled(); });

    registry.AddInterface<IHealth>("IHealth")
        .Method("GetHealth", &IHealth::GetHealth)
        .Method("SetHealth", &IHealth::SetHealth)
        .Method("GetMaxHealth", &IHealth::GetMaxHealth)
        .Method("SetMaxHealth", &IHealth::SetMaxHealth)
        .Method("IsAlive", &IHealth::IsAlive)
        .Method("TakeDamage", &IHealth::TakeDamage);

    registry.AddInterface<IRagdoll>("IRagdoll")
        .Method("AddExtraMove", &IRagdoll::AddExtraMove)
        .Method("IsRagdolled", [](IRagdoll& r) { return r.IsRagdolled(); })
        .Method("SetRagdolled", [](IRagdoll& r, bool value) { r.IsRagdolled(value); })
        .Method("GetVelocity", &IRagdoll::GetVelocity);

    registry.AddInterface<ICameraFOV>("ICameraFOV")
        .Method("Start", &ICameraFOV::Start)
        .Method("Stop", &ICameraFOV::Stop);
    registry.AddInterface<IRoutineCallbacks>("IRoutineCallbacks")
        .Method("StopAll", &IRoutineCallbacks::StopAll);
    registry.AddInterface<IDeathCamera>("IDeathCamera")
        .Method("StartProcessing", &IDeathCamera::StartProcessing)
        .Method("StopProcessing", &IDeathCamera::StopProcessing);
    registry.AddInterface<IRespawnManager>("IRespawnManager")
        .Method("Respawn", &IRespawnManager::Respawn);
    registry.AddInterface<IScreenFade>("IScreenFade")
        .Method("InFade", &IScreenFade::InFade)
        .Method("OutFade", &IScreenFade::OutFade);
}

void RegisterInputSources(engine::TypeRegistry& registry) {
    registry.AddAbstract<InputController>("InputController")
        .Method("GetAxis", [](InputController& c, std::string name) { return c.GetAxis(name); })
        .Method("GetAxisRaw",
                [](InputController& c, std::string name) { return c.GetAxisRaw(name); })
        .Method("GetButtonDown",
                [](InputController& c, std::string name) { return c.GetButtonDown(name); })
        .Method("GetButton", [](InputController& c, std::string name) { return c.GetButton(name); })
        .Method("GetButtonUp",
                [](InputController& c, std::string name) { return c.GetButtonUp(name); });
    registry.Add<StandaloneController>("StandaloneController", "InputController");
}

}  // namespace

void RegisterCharacterTypes(engine::TypeRegistry& registry) {
    RegisterContracts(registry);
    RegisterInputSources(registry);

    using Speed = TPController::Speed;
    using WallStop = TPController::OnWallStopProperties;
    using SprintDirection = TPController::SprintDirection;

    registry.AddRecord<Speed>("TPController.Speed")
        .Field("walk", &Speed::walk)
        .Field("run", &Speed::run)
        .Field("sprint", &Speed::sprint);
    registry.AddRecord<WallStop>("TPController.OnWallStopProperties")
        .Field("checkRange", &WallStop::checkRange)
        .Field("angle", &WallStop::angle)
        .Field("checkConditions", &WallStop::checkConditions)
        .Field("wallLayer", &WallStop::wallLayer);
    registry.AddEnum<SprintDirection>("TPController.SprintDirection",
                                      {{"Free", SprintDirection::Free},
                                       {"Forward", SprintDirection::Forward},
                                       {"ForwardWithSide", SprintDirection::ForwardWithSide}});

    using C = TPController;
    registry.Add<TPController>("TPController")
        .Implements("IController")
        // Settings.
        .Field("locomotionType", &C::locomotionType)
        .Field("sprintDirection", &C::sprintDirection)
        .Field("freeRotationSpeed", &C::freeRotationSpeed)
        .Field("strafeRotationSpeed", &C::strafeRotationSpeed)
        .Field("rootMotion", &C::rootMotion)
        .Field("keepDirection", &C::keepDirection)
        .Field("freeSpeed", &C::freeSpeed)
        .Field("freeCrouchSpeed", &C::freeCrouchSpeed)
        .Field("strafeSpeed", &C::strafeSpeed)
        .Field("strafeCrouchSpeed", &C::strafeCrouchSpeed)
        .Field("crouchAmplitude", &C::crouchAmplitude)
        .Field("crouchRate", &C::crouchRate)
        .Field("crouchSprint", &C::crouchSprint)
        .Field("onWallStopProperties", &C::onWallStopProperties)
        .Field("airControl", &C::airControl)
        .Field("jumpTimer", &C::jumpTimer)
        .Field("airValue", &C::airValue)
        .Field("jumpHeight", &C::jumpHeight)
        .Field("stepOffsetEnd", &C::stepOffsetEnd)
        .Field("stepOffsetStart", &C::stepOffsetStart)
        .Field("stepSmooth", &C::stepSmooth)
        .Field("slopeLimit", &C::slopeLimit)
        .Field("slidingSpeed", &C::slidingSpeed)
        .Field("extraGravity", &C::extraGravity)
        .Field("groundLayer", &C::groundLayer)
        .Field("groundMinDistance", &C::groundMinDistance)
        .Field("groundMaxDistance", &C::groundMaxDistance)
        // Run-time state, for probes and the inspector.
        .Field("isGrounded", &C::isGrounded)
        .Field("isJumping", &C::isJumping)
        .Field("isSprinting", &C::isSprinting)
        .Field("isCrouching", &C::isCrouching)
        .Field("isSliding", &C::isSliding)
        .Field("speed", &C::speed)
        .Field("direction", &C::direction)
        .Field("velocity", &C::velocity)
        .Field("verticalVelocity", &C::verticalVelocity)
        .Field("vertical", &C::vertical)
        .Field("horizontal", &C::horizontal)
        .Field("targetDirection", &C::targetDirection)
        .Field("targetRotation", &C::targetRotation)
        .Field("freeRotation", &C::freeRotation)
        .Field("groundDistance", &C::groundDistance)
        .Field("jumpCounter", &C::jumpCounter)
        .Field("colliderHeight", &C::colliderHeight)
        .Field("wasColliderCenter", &C::wasColliderCenter)
        // Operations.
        .Method("Jump", &C::Jump)
        .Method("ControlSpeed", &C::ControlSpeed)
        .Method("StepOffset", &C::StepOffset)
        .Method("AirControlProcessing", &C::AirControlProcessing)
        .Method("IsSprintDirection", &C::IsSprintDirection)
        .Method("CrouchSprintConditions", &C::CrouchSprintConditions)
        .Method("OnWallStopConditions", &C::OnWallStopConditions)
        .Method("AirControllConditions", &C::AirControllConditions)
        .Method("GetJumpFwdCondition", &C::GetJumpFwdCondition)
        .Method("CheckGround", &C::CheckGround)
        .Method("CheckGroundDistance", &C::CheckGroundDistance)
        .Method("GroundAngle", &C::GroundAngle)
        .Method("AirUpdate", &C::AirUpdate)
        .Method("GetPlayerCenter", &C::GetPlayerCenter)
        .Method("UpdateTargetDirection", [](C& c) { c.UpdateTargetDirection(nullptr); });
}
