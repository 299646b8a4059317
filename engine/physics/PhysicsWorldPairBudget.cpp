// Pair budget: the broadphase keeps one pair (and, once the bounds touch, one narrow-phase
// algorithm with its contact manifold) for every two overlapping objects. Bodies piled at one
// point overlap each other all at once: a thousand humanoids spawned on one spot are 12 000
// bodies and 72 million pairs, which take minutes and gigabytes to build and collide. The world
// keeps at most MAX_BODY_PAIRS pairs before it refuses new pairs between two bodies, and at most
// MAX_PAIRS in all; refused pairs are not collided (the piled bodies pass through each other)
// until the count falls and their bounds move again. Pairs with static geometry keep the room
// between the two limits, so that bodies still rest on the ground while the pile is over budget.
// The refusal is reported the 1st, 10th, 100th, ... step it happens in, naming one refused pair.
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine::detail {

namespace {

std::string NameOf(const btCollisionObject* object) {
    const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (owner == nullptr)
        return "a query";
    const Component* component = owner->kind == ObjectOwner::Kind::Body
                                     ? static_cast<const Component*>(owner->body->body)
                                     : static_cast<const Component*>(owner->collider->collider);
    // Appended piece by piece: `"\"" + path` trips a false -Wrestrict in GCC 12 release builds.
    std::string name = "\"";
    name += component->GetSceneObject().Path();
    name += '"';
    return name;
}

}  // namespace

bool PhysicsWorld::PairFitsBudget(const btCollisionObject* a, const btCollisionObject* b) const {
    const int pairs = dynamics_->getPairCache()->getNumOverlappingPairs();
    if (pairs < MAX_BODY_PAIRS)
        return true;
    // The body of a collision object, or null for static geometry (and query probes).
    auto BodyOf = [this](const btCollisionObject* object) -> const BodyState* {
        return object->getUserPointer() == nullptr ? nullptr : FilterOf(*object).body;
    };
    if (pairs < MAX_PAIRS && (BodyOf(a) == nullptr || BodyOf(b) == nullptr))
        return true;
    // The report names the first pair refused in a step that is reported (the objects may be
    // gone by the time it is written).
    if (pairBudget_.refusedThisStep++ == 0 &&
        pairBudget_.stepsRefused + 1 == pairBudget_.nextReport)
        pairBudget_.example = NameOf(a) + " and " + NameOf(b);
    return false;
}

void PhysicsWorld::ReportRefusedPairs() {
    PairBudget& budget = pairBudget_;
    if (budget.refusedThisStep == 0)
        return;
    ++budget.stepsRefused;
    if (budget.stepsRefused == budget.nextReport) {
        budget.nextReport = budget.nextReport >= 1000000000u ? ~0u : budget.nextReport * 10u;
        DebugLog::Warning(
            "Physics: " + std::to_string(dynamics_->getPairCache()->getNumOverlappingPairs()) +
            " overlapping pairs, over the limit of " + std::to_string(MAX_BODY_PAIRS) +
            " between bodies (" + std::to_string(MAX_PAIRS) +
            " in all): " + std::to_string(budget.refusedThisStep) + " more were not collided (" +
            budget.example + "); bodies piled at one point pass through each other" +
            (budget.stepsRefused > 1 ? " (" + std::to_string(budget.stepsRefused) + " steps)"
                                     : std::string()));
    }
    budget.refusedThisStep = 0;
}

}  // namespace engine::detail
