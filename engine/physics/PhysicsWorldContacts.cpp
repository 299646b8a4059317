#include <algorithm>

#include "engine/core/HookDispatch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

// Contact events: which collider pairs touch after a step, and the enter/stay/exit hooks.
namespace engine::detail {

namespace {

constexpr float CONTACT_ENTER_DISTANCE = 0.001f;
constexpr float CONTACT_KEEP_DISTANCE = 0.02f;
constexpr HookMask CONTACT_HOOKS = HOOK_TRIGGER | HOOK_COLLISION;

bool KeyLess(const ContactPair& a, const ContactPair& b) {
    return a.idA != b.idA ? a.idA < b.idA : a.idB < b.idB;
}

// Index of the pair with the same colliders in a sorted list, or -1. Searched by the ids, which
// entries keep when their colliders are forgotten.
int FindPair(const std::vector<ContactPair>& list, const ColliderState* a, const ColliderState* b) {
    std::size_t lo = 0, hi = list.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const ContactPair& p = list[mid];
        if (p.idA < a->id || (p.idA == a->id && p.idB < b->id))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < list.size() && list[lo].a == a && list[lo].b == b ? static_cast<int>(lo) : -1;
}

Vector3 BodyVelocity(const ColliderState* c) {
    return c->body ? c->body->preStepVelocity : Vector3::zero;
}

// A pair the simulation stopped looking at because its dynamic side fell asleep.
bool QuietPair(const ColliderState* a, const ColliderState* b) {
    auto sleeping = [](const ColliderState* c) {
        return c->body != nullptr && !c->body->kinematic && !c->body->rigid->isActive();
    };
    auto still = [&](const ColliderState* c) { return c->body == nullptr || sleeping(c); };
    return (sleeping(a) || sleeping(b)) && still(a) && still(b);
}

// Whether a collider's material has a static friction different from its dynamic one.
bool TwoFrictions(const ColliderState* c) {
    if (c == nullptr)
        return false;
    const PhysicMaterial* m = c->collider->SharedMaterial().get();
    return m != nullptr && m->staticFriction != m->dynamicFriction;
}

}  // namespace

bool PhysicsWorld::Listens(const ColliderState& c) const {
    HookMask hooks = c.collider->GetSceneObject().CombinedHooks();
    if (c.body != nullptr)
        hooks |= c.body->body->GetSceneObject().CombinedHooks();
    return (hooks & CONTACT_HOOKS) != 0;
}

void PhysicsWorld::GatherContacts() {
    raw_.clear();
    points_.clear();
    for (BodyState* b : bodies_) {
        if (b->kinematic)
            b->preStepVelocity = FromBt(b->rigid->getLinearVelocity());
    }
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // All points of a manifold usually name the same two colliders (compound children
        // aside): look up who listens once per pair of colliders met in a row.
        const ColliderState* lastA = nullptr;
        const ColliderState* lastB = nullptr;
        bool listens = false;
        for (int j = 0; j < n; ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            ColliderState* a = ResolveCollider(o0, nullptr, p.m_index0);
            ColliderState* b = ResolveCollider(o1, nullptr, p.m_index1);
            // Points the narrow phase keeps without refreshing them in the next step still get
            // the friction that fits how the surfaces move now (static or sliding); only
            // materials whose two frictions differ can need that.
            if (TwoFrictions(a) || TwoFrictions(b))
                CombineMaterials(p, a, o0, b, o1);
            if (p.getDistance() > CONTACT_KEEP_DISTANCE)
                continue;
            if (a == nullptr || b == nullptr || a == b)
                continue;
            if (a != lastA || b != lastB) {
                lastA = a;
                lastB = b;
                listens = Listens(*a) || Listens(*b);
            }
            if (!listens)
                continue;
            Vector3 normal = FromBt(p.m_normalWorldOnB);  // from b towards a
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            const Vector3 point =
                (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            raw_.push_back({a, b, point, normal, p.getDistance(), p.getAppliedImpulse()});
        }
    }
    std::sort(raw_.begin(), raw_.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
    });
    current_.clear();
    currentIndex_.valid = false;
    for (std::size_t i = 0; i < raw_.size();) {
        std::size_t j = i;
        ContactPair pair;
        pair.a = raw_[i].a;
        pair.b = raw_[i].b;
        pair.idA = pair.a->id;
        pair.idB = pair.b->id;
        pair.trigger = pair.a->trigger || pair.b->trigger;
        pair.firstPoint = static_cast<std::uint32_t>(points_.size());
        pair.minDistance = raw_[i].distance;
        for (; j < raw_.size() && raw_[j].a == pair.a && raw_[j].b == pair.b; ++j) {
            const RawPoint& r = raw_[j];
            pair.minDistance = std::min(pair.minDistance, r.distance);
            pair.impulseOnA += r.normalOnA * r.impulse;
            points_.push_back(
                {r.point, r.normalOnA, r.distance, pair.a->collider, pair.b->collider});
        }
        pair.pointCount = static_cast<std::uint32_t>(j - i);
        pair.velocityA = BodyVelocity(pair.a);
        pair.velocityB = BodyVelocity(pair.b);
        const bool known = FindPair(previous_, pair.a, pair.b) >= 0;
        if (pair.minDistance <= CONTACT_ENTER_DISTANCE || known)
            current_.push_back(pair);
        i = j;
    }
    // Pairs that went quiet because both sides sleep stay in contact without events.
    const std::size_t found = current_.size();
    for (const ContactPair& p : previous_) {
        if (p.dead || p.a == nullptr)
            continue;
        if (QuietPair(p.a, p.b) && FindPair(current_, p.a, p.b) < 0) {
            ContactPair kept = p;
            kept.pointCount = 0;
            kept.entered = true;
            current_.push_back(kept);
        }
    }
    if (current_.size() != found)
        std::sort(current_.begin(), current_.end(), KeyLess);
}

void PhysicsWorld::DeliverSide(ColliderState& self, ColliderState& other, int phase, bool trigger,
                               const Collision& collision) {
    SceneObject* objects[2] = {&self.collider->GetSceneObject(), nullptr};
    if (self.body != nullptr && &self.body->body->GetSceneObject() != objects[0])
        objects[1] = &self.body->body->GetSceneObject();
    const HookMask hook = trigger ? HOOK_TRIGGER : HOOK_COLLISION;
    auto deliver = [&](Component& c) {
        // The other collider may end (disabled) inside an earlier hook of this pass.
        if (other.removed || self.removed)
            return false;
        if (trigger) {
            if (phase == 0)
                c.OnTriggerEnter(*other.collider);
            else if (phase == 1)
                c.OnTriggerStay(*other.collider);
            else
                c.OnTriggerExit(*other.collider);
        } else {
            if (phase == 0)
                c.OnCollisionEnter(collision);
            else if (phase == 1)
                c.OnCollisionStay(collision);
            else
                c.OnCollisionExit(collision);
        }
        return true;
    };
    for (SceneObject* object : objects) {
        if (object != nullptr && !DispatchHook(*object, hook, false, deliver))
            return;
    }
}

void PhysicsWorld::Deliver(const ContactPair& pair, int phase, bool skipA, bool skipB) {
    ColliderState& a = *pair.a;
    ColliderState& b = *pair.b;
    Collision forA;
    Collision forB;
    if (!pair.trigger) {
        scratchPoints_.clear();
        const bool withPoints = phase != 2;
        if (withPoints) {
            for (std::uint32_t i = 0; i < pair.pointCount; ++i)
                scratchPoints_.push_back(points_[pair.firstPoint + i]);
            for (std::uint32_t i = 0; i < pair.pointCount; ++i) {
                ContactPoint p = points_[pair.firstPoint + i];
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
                scratchPoints_.push_back(p);
            }
        }
        const std::size_t n = withPoints ? pair.pointCount : 0;
        forA.collider.Reset(b.collider);
        forA.rigidbody.Reset(b.body ? b.body->body : nullptr);
        forA.relativeVelocity = pair.velocityB - pair.velocityA;
        forA.impulse = withPoints ? pair.impulseOnA : Vector3::zero;
        forA.contacts = std::span<const ContactPoint>(scratchPoints_.data(), n);
        forB.collider.Reset(a.collider);
        forB.rigidbody.Reset(a.body ? a.body->body : nullptr);
        forB.relativeVelocity = pair.velocityA - pair.velocityB;
        forB.impulse = -forA.impulse;
        forB.contacts = std::span<const ContactPoint>(scratchPoints_.data() + n, n);
    }
    if (!skipA)
        DeliverSide(a, b, phase, pair.trigger, forA);
    // The first side's hooks may have ended the pair.
    if (!skipB && !a.removed && !b.removed)
        DeliverSide(b, a, phase, pair.trigger, forB);
}

void PhysicsWorld::DeliverContacts() {
    delivering_ = true;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        ContactPair& p = current_[i];
        if (p.dead || p.pointCount == 0)
            continue;  // quiet sleeping pairs
        const bool stay = FindPair(previous_, p.a, p.b) >= 0;
        p.entered = true;
        Deliver(p, stay ? 1 : 0, false, false);
    }
    for (std::size_t i = 0; i < previous_.size(); ++i) {
        ContactPair& p = previous_[i];
        if (p.dead || p.a == nullptr || FindPair(current_, p.a, p.b) >= 0)
            continue;
        p.dead = true;
        Deliver(p, 2, false, false);
    }
    delivering_ = false;
    graveyard_.clear();
    previous_.clear();
    for (const ContactPair& p : current_) {
        if (!p.dead && p.a != nullptr && p.entered)
            previous_.push_back(p);
    }
    current_.clear();
    previousIndex_.valid = false;
    currentIndex_.valid = false;
}

std::span<const std::pair<std::uint32_t, std::uint32_t>> PhysicsWorld::PairsOf(
    PairIndex& index, const std::vector<ContactPair>& list, std::uint32_t id) {
    if (list.empty())
        return {};
    if (!index.valid) {
        // Sorting by (id, position) keeps each collider's pairs in list order, the order their
        // exits are delivered in.
        index.entries.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContactPair& p = list[i];
            if (p.a == nullptr)
                continue;
            const auto at = static_cast<std::uint32_t>(i);
            index.entries.emplace_back(p.idA, at);
            index.entries.emplace_back(p.idB, at);
        }
        std::sort(index.entries.begin(), index.entries.end());
        index.valid = true;
    }
    const auto first = std::lower_bound(index.entries.begin(), index.entries.end(),
                                        std::pair<std::uint32_t, std::uint32_t>{id, 0u});
    auto last = first;
    while (last != index.entries.end() && last->first == id)
        ++last;
    return {first, last};
}

void PhysicsWorld::EndContactsOf(ColliderState& c) {
    // Only this collider's pairs: the lists do not change size while it runs (hooks that end
    // other colliders' contacts only mark and forget entries), so the index stays valid through
    // the exits it delivers.
    auto end = [&](std::vector<ContactPair>& list, PairIndex& index, bool checkPrevious) {
        for (const auto& [id, at] : PairsOf(index, list, c.id)) {
            ContactPair& p = list[at];
            if (p.dead || (p.a != &c && p.b != &c))
                continue;
            const bool alreadyEnded = checkPrevious && FindPair(previous_, p.a, p.b) >= 0;
            p.dead = true;
            if (!p.entered || alreadyEnded)
                continue;
            // The dying side hears its own exit unless its object is being destroyed.
            const bool skipA = p.a == &c && c.collider->GetSceneObject().IsDestroyRequested();
            const bool skipB = p.b == &c && c.collider->GetSceneObject().IsDestroyRequested();
            const ContactPair copy = p;
            Deliver(copy, 2, skipA, skipB);
        }
    };
    end(previous_, previousIndex_, false);
    if (delivering_)
        end(current_, currentIndex_, true);
    // Forget the dead entries' colliders: they may be freed right after this.
    auto forget = [&](std::vector<ContactPair>& list, PairIndex& index) {
        for (const auto& [id, at] : PairsOf(index, list, c.id)) {
            ContactPair& p = list[at];
            if (p.dead && (p.a == &c || p.b == &c)) {
                p.a = nullptr;
                p.b = nullptr;
            }
        }
    };
    forget(previous_, previousIndex_);
    forget(current_, currentIndex_);
}

}  // namespace engine::detail
