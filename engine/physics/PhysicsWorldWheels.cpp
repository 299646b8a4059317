#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelGroundHit.h"
#include "engine/physics/bullet/PhysicsWorld.h"

// Wheels: a ray per wheel, then suspension, motor, brake and tyre impulses on the vehicle body,
// solved together for all wheels of a body so that they share the load without fighting.
namespace engine::detail {

namespace {

constexpr int TYRE_ITERATIONS = 6;
// Travel beyond full compression is stopped by this much stiffer spring (per sprung kg).
constexpr float BUMP_STOP_STIFFNESS = 4000.0f;  // N/m per kg

struct BodyVelocity {
    btVector3 linear;
    btVector3 angular;
    btVector3 com;
    float inverseMass;
    btVector3 linearFactor{1, 1, 1};  // 0 on frozen axes (world)
    btMatrix3x3 inverseInertia;       // frozen turning axes already taken out

    btVector3 At(const btVector3& p) const { return linear + angular.cross(p - com); }
    void Apply(const btVector3& impulse, const btVector3& p) {
        linear += impulse * linearFactor * inverseMass;
        angular += inverseInertia * (p - com).cross(impulse);
    }
    // Effective mass at p along unit direction d.
    float MassAlong(const btVector3& p, const btVector3& d) const {
        const btVector3 rxd = (p - com).cross(d);
        const float k = inverseMass * d.dot(d * linearFactor) + rxd.dot(inverseInertia * rxd);
        return k > 1e-9f ? 1.0f / k : 0.0f;
    }
};

struct WheelWork {
    WheelState* state;
    btVector3 point, normal, forward, side;
    float load = 0.0f;     // N
    float inertia = 1.0f;  // kg m^2
    float maxLong = 0.0f;  // impulse limits this step
    float maxLat = 0.0f;
    float accLong = 0.0f;
    float accLat = 0.0f;
    float accBrake = 0.0f;
    float brakeLimit = 0.0f;
    float stopLimit = 0.0f;  // bump-stop impulse limit this step
    float accStop = 0.0f;
};

// The ray test against the convex primitives converges only to within a centimetre on a
// track-sized box (a metre on a 3 km one), and not the same way from step to step. A
// suspension resting on that distance takes the noise as travel: at 24 kN/m a centimetre is
// 240 N, a kick every few steps that keeps a standing vehicle bouncing. For static boxes,
// spheres and capsules the exact hit along the ray is found here (meshes and terrain are hit
// exactly already; moving colliders are left as hit).
Vector3 AbsVector(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// First t >= 0 on the axis-aligned box lo..hi, or -1; `axis` and `sign` name the face entered.
float RayBox(const Vector3& o, const Vector3& d, const Vector3& lo, const Vector3& hi, int& axis,
             float& sign) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    axis = 1;
    sign = 1.0f;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-9f) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return -1.0f;
            continue;
        }
        float t0 = (lo[a] - o[a]) / d[a];
        float t1 = (hi[a] - o[a]) / d[a];
        const float entered = t0 <= t1 ? -1.0f : 1.0f;  // lo face (normal -a) or hi face
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > near) {
            near = t0;
            axis = a;
            sign = entered;
        }
        far = std::min(far, t1);
    }
    return near <= far && far >= 0.0f ? std::max(near, 0.0f) : -1.0f;
}

// First t >= 0 with |o + t d - c| = r (d unit length), or -1.
float RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
    const Vector3 m = o - c;
    const float b = Vector3::Dot(m, d);
    const float q = Vector3::Dot(m, m) - r * r;
    const float disc = b * b - q;
    if (disc < 0.0f)
        return -1.0f;
    const float t = -b - std::sqrt(disc);
    return t >= 0.0f ? t : (q <= 0.0f ? 0.0f : -1.0f);
}

// First hit of a ray (d unit length) on the capsule around segment a..b with radius r, or -1.
float RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r) {
    float best = -1.0f;
    auto keep = [&best](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best))
            best = t;
    };
    const Vector3 axis = b - a;
    const float len2 = axis.SqrMagnitude();
    if (len2 > 1e-12f) {
        // The side: distance to the axis line equals r, within the segment.
        const Vector3 u = axis / std::sqrt(len2);
        const Vector3 m = o - a;
        const Vector3 dp = d - u * Vector3::Dot(d, u);
        const Vector3 mp = m - u * Vector3::Dot(m, u);
        const float qa = Vector3::Dot(dp, dp);
        const float qb = Vector3::Dot(mp, dp);
        const float qc = Vector3::Dot(mp, mp) - r * r;
        const float disc = qb * qb - qa * qc;
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float s = Vector3::Dot(m + d * t, u);
            if (s >= 0.0f && s * s <= len2)
                keep(t);
        }
    }
    keep(RaySphere(o, d, a, r));
    keep(RaySphere(o, d, b, r));
    return best;
}

}  // namespace

bool RefineGroundHit(const Vector3& origin, const Vector3& dir, float length, RaycastHit& hit) {
    const Collider* c = hit.collider.Get();
    if (c == nullptr || hit.Rigidbody() != nullptr)
        return true;
    const Transform& t = c->GetTransform();
    float exact = -1.0f;
    Vector3 normal = hit.normal;
    switch (c->Shape()) {
        case ColliderShape::Box: {
            // In the collider's own frame the box is axis aligned, scale included; the map is
            // affine, so the ray parameter carries over, and a face normal only turns.
            const auto& box = static_cast<const BoxCollider&>(*c);
            const Vector3 half = AbsVector(box.Size()) * 0.5f;
            const Vector3 o = t.InverseTransformPoint(origin);
            const Vector3 d = t.InverseTransformPoint(origin + dir) - o;
            int axis = 1;
            float sign = 1.0f;
            exact = RayBox(o, d, box.Center() - half, box.Center() + half, axis, sign);
            Vector3 local;
            local[axis] = sign;
            normal = t.Rotation() * local;
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(*c);
            const Vector3 s = AbsVector(t.LossyScale());
            const Vector3 centre = t.TransformPoint(sphere.Center());
            exact = RaySphere(origin, dir, centre, sphere.Radius() * std::max({s.x, s.y, s.z}));
            normal = (origin + dir * exact - centre).Normalized();
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(*c);
            const Vector3 s = AbsVector(t.LossyScale());
            const int axis = capsule.Direction();
            const float r = capsule.Radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float half = std::max(0.0f, 0.5f * capsule.Height() * s[axis] - r);
            Vector3 local;
            local[axis] = 1.0f;
            const Vector3 u = t.Rotation() * local;
            const Vector3 centre = t.TransformPoint(capsule.Center());
            exact = RayCapsule(origin, dir, centre - u * half, centre + u * half, r);
            const Vector3 p = origin + dir * exact;
            const float along = std::clamp(Vector3::Dot(p - centre, u), -half, half);
            normal = (p - (centre + u * along)).Normalized();
            break;
        }
        default:
            return true;
    }
    if (exact < 0.0f || exact > length)
        return false;
    hit.distance = exact;
    hit.point = origin + dir * exact;
    if (normal.SqrMagnitude() > 0.5f)
        hit.normal = normal;
    return true;
}

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    if (wheel.state_)
        return;
    wheel.state_ = std::make_unique<WheelState>();
    wheel.state_->wheel = &wheel;
    wheel.state_->pending = true;
    wheelsPending_ = true;
    wheels_.push_back(wheel.state_.get());
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    if (!wheel.state_)
        return;
    WheelState* w = wheel.state_.get();
    if (w->body) {
        std::erase(w->body->wheels, w);
        UpdateSprungMasses(*w->body);
    }
    std::erase(wheels_, w);
    wheel.state_.reset();
}

void PhysicsWorld::UpdateSprungMasses(BodyState& body) {
    const std::size_t n = body.wheels.size();
    if (n == 0)
        return;
    const float mass = body.body->Mass();
    const Vector3 com = body.com;
    auto local = [&](const WheelState* w) {
        const Transform& bt = body.body->GetTransform();
        const WheelCollider& wc = *w->wheel;
        return Quaternion::Inverse(bt.Rotation()) *
               (wc.GetTransform().TransformPoint(wc.Center()) - bt.Position());
    };
    if (n == 1) {
        body.wheels[0]->sprungMass = mass;
        return;
    }
    if (n == 2) {
        // Lever rule along the line between the two wheels.
        const Vector3 p0 = local(body.wheels[0]);
        const Vector3 p1 = local(body.wheels[1]);
        const Vector3 d = p1 - p0;
        const float t = d.SqrMagnitude() > 1e-8f
                            ? Mathf::Clamp01(Vector3::Dot(com - p0, d) / d.SqrMagnitude())
                            : 0.5f;
        body.wheels[0]->sprungMass = mass * (1.0f - t);
        body.wheels[1]->sprungMass = mass * t;
        return;
    }
    // Least-norm masses that balance the weight about the centre of mass in the ground plane.
    double a[3][3] = {};
    double xs[16], zs[16];
    const std::size_t m = std::min<std::size_t>(n, 16);
    for (std::size_t i = 0; i < m; ++i) {
        const Vector3 p = local(body.wheels[i]) - com;
        xs[i] = p.x;
        zs[i] = p.z;
        const double row[3] = {1.0, p.x, p.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] += row[r] * row[c];
    }
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < 1e-9) {
        for (WheelState* w : body.wheels)
            w->sprungMass = mass / static_cast<float>(n);
        return;
    }
    // Solve a * lambda = (mass, 0, 0), then m_i = lambda . (1, x_i, z_i).
    const double inv00 = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    const double inv10 = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det;
    const double inv20 = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    double total = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        const double mi = mass * (inv00 + inv10 * xs[i] + inv20 * zs[i]);
        body.wheels[i]->sprungMass = static_cast<float>(std::max(mi, 0.0));
        total += std::max(mi, 0.0);
    }
    if (total > 0.0) {
        for (std::size_t i = 0; i < m; ++i)
            body.wheels[i]->sprungMass *= static_cast<float>(mass / total);
    }
}

void PhysicsWorld::UpdateWheels(float dt) {
    for (BodyState* body : bodies_) {
        if (body->wheels.empty())
            continue;
        RigidBody& rb = *body->body;
        btRigidBody& r = *body->rigid;
        const bool dynamic = !body->kinematic;
        const float g = gravity_.Magnitude();
        UpdateSprungMasses(*body);
        BodyVelocity v;
        v.linear = r.getLinearVelocity();
        const btVector3 gravityStep =
            (dynamic && rb.UseGravity()) ? r.getGravity() * dt : btVector3(0, 0, 0);
        v.linear += gravityStep;  // the step will add it before the solver: plan with it
        v.angular = r.getAngularVelocity();
        v.com = r.getCenterOfMassPosition();
        v.inverseMass = dynamic ? r.getInvMass() : 0.0f;
        v.inverseInertia =
            dynamic ? r.getInvInertiaTensorWorld() : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
        // Frozen axes: the simulation drops motion along them, so the wheels must not spend
        // their push there (a body that may not turn would sink on a wheel off its centre).
        v.linearFactor = r.getLinearFactor();
        const btVector3 turn = r.getAngularFactor();
        const btMatrix3x3 freeze(turn.x(), 0, 0, 0, turn.y(), 0, 0, 0, turn.z());
        v.inverseInertia = freeze * v.inverseInertia * freeze;

        // The wheels ride on the simulated pose. An interpolated body's transform shows a pose
        // up to a step behind it, and a suspension measured there acts on stale compression: a
        // spring lagging its own motion pumps energy in, and the vehicle never settles.
        const Pose simulated = BodyPose(*body);
        const Transform& bodyTransform = rb.GetTransform();
        const Quaternion shownToSimulated =
            simulated.rotation * Quaternion::Inverse(bodyTransform.Rotation());
        const Vector3 shownPosition = bodyTransform.Position();
        auto toSimulated = [&](const Vector3& p) {
            return simulated.position + shownToSimulated * (p - shownPosition);
        };

        // The body's motion as the step begins, without this step's gravity: what the dampers
        // feel, the same for every wheel whatever order they are taken in.
        BodyVelocity start = v;
        start.linear -= gravityStep;

        WheelWork work[16];
        std::size_t count = 0;
        for (WheelState* w : body->wheels) {
            WheelCollider& wc = *w->wheel;
            const Transform& t = wc.GetTransform();
            const Quaternion wheelRotation = shownToSimulated * t.Rotation();
            const Vector3 up = wheelRotation * Vector3::up;
            const Vector3 origin = toSimulated(t.TransformPoint(wc.Center()));
            const float length = wc.SuspensionDistance() + wc.Radius();
            w->origin = origin;
            w->lowest = origin - up * length;
            RaycastHit hit;
            const std::uint32_t mask = LayerRow(body->layer) & Physics::DEFAULT_RAYCAST_LAYERS;
            const bool grounded = RayNearest(origin, -up, length, mask, false, &hit, body) &&
                                  hit.distance >= 0.0f && RefineGroundHit(origin, -up, length, hit);
            const float inertia = 0.5f * wc.Mass() * wc.Radius() * wc.Radius();
            // Motor and spin damping act on the wheel alone.
            w->angularVelocity += wc.MotorTorque() * dt / inertia;
            const float damp = wc.WheelDampingRate() * dt / inertia;
            w->angularVelocity /= 1.0f + damp;
            w->grounded = grounded;
            if (!grounded) {
                // In the air the brake simply stops the spin.
                const float brake = wc.BrakeTorque() * dt / inertia;
                if (std::fabs(w->angularVelocity) <= brake)
                    w->angularVelocity = 0.0f;
                else
                    w->angularVelocity -= std::copysign(brake, w->angularVelocity);
                w->compression = 0.0f;
                w->lastCompression = 0.0f;
                w->worldCenter = origin - up * wc.SuspensionDistance();
                w->hit = WheelHit{};
                continue;
            }
            w->compression = length - hit.distance;
            w->worldCenter = origin - up * (hit.distance - wc.Radius());
            if (count >= 16)
                continue;
            WheelWork& k = work[count++];
            k.state = w;
            k.point = ToBt(hit.point);
            k.normal = ToBt(hit.normal);
            k.inertia = inertia;
            // Suspension: carries the sprung share of the weight at the target position.
            const JointSpring& spring = wc.SuspensionSpring();
            const float travel = wc.SuspensionDistance();
            const float target = (1.0f - spring.targetPosition) * travel;
            // Travel speed (positive closing) from the motion of the mount over the ground: a
            // wheel that comes to rest already touching (spawned, or teleported) gets no kick,
            // and a moving ground counts.
            btVector3 groundVelocity(0, 0, 0);
            if (const RigidBody* under = hit.Rigidbody())
                groundVelocity = ToBt(under->GetPointVelocity(hit.point));
            const float speed = -(start.At(k.point) - groundVelocity).dot(ToBt(up));
            float force =
                w->sprungMass * g * std::max(0.0f, Vector3::Dot(up, -gravity_.Normalized())) +
                spring.spring * (w->compression - target) + spring.damper * speed;
            force = std::max(force, 0.0f);
            if (w->compression > travel) {
                // The stop is rubber, not a spring: it may stop the closing travel within the step
                // but never push back (a stiff spring, integrated over a 20 ms step, would throw a
                // landing bike back up nearly as fast as it came down). It is solved with the tyres
                // below, as a push that only stops the contact point closing; here its likely
                // share counts towards the tyres' load.
                const float sprung = std::max(w->sprungMass, 1.0f);
                const float stop = BUMP_STOP_STIFFNESS * sprung * (w->compression - travel);
                k.stopLimit = stop * dt;
                k.load = force + std::min(stop, sprung * std::max(speed, 0.0f) / dt);
            } else {
                k.load = force;
            }
            w->lastCompression = w->compression;
            // The ground pushes along its normal; the rest of a tilted strut's push is the tyre's
            // business (solved below, within its grip). Pushed along the strut, a bike pitched up
            // in a wheelie is driven backwards by its own weight, whatever the throttle.
            if (dynamic)
                v.Apply(k.normal * (force * dt), k.point);
            // Tyre directions on the ground plane.
            const Vector3 steered =
                wheelRotation *
                (Quaternion::AngleAxis(wc.SteerAngle(), Vector3::up) * Vector3::forward);
            btVector3 f = ToBt(steered);
            f -= k.normal * f.dot(k.normal);
            if (f.length2() < 1e-8f)
                f = ToBt(wheelRotation * Vector3::forward);
            f.normalize();
            k.forward = f;
            k.side = k.normal.cross(f).normalized();
            // Slip decides how much grip the tyre has: full grip below the extremum.
            const float vLong = v.At(k.point).dot(k.forward);
            const float vLat = v.At(k.point).dot(k.side);
            const float surface = w->angularVelocity * wc.Radius();
            const float longSlip = (surface - vLong) / std::max(std::fabs(vLong), 1.0f);
            const float latSlip = vLat / std::max(std::fabs(vLong), 1.0f);
            const WheelFrictionCurve& fc = wc.ForwardFriction();
            const WheelFrictionCurve& sc = wc.SidewaysFriction();
            const float muLong =
                fc.stiffness *
                (std::fabs(longSlip) <= fc.extremumSlip ? fc.extremumValue : fc.Evaluate(longSlip));
            const float muLat =
                sc.stiffness *
                (std::fabs(latSlip) <= sc.extremumSlip ? sc.extremumValue : sc.Evaluate(latSlip));
            k.maxLong = muLong * k.load * dt;
            k.maxLat = muLat * k.load * dt;
            // The brake and the tyre's rolling resistance both hold the spin back.
            k.brakeLimit = (wc.BrakeTorque() + wc.RollingResistance() * force * wc.Radius()) * dt;
            w->hit.point = hit.point;
            w->hit.normal = hit.normal;
            w->hit.forwardDir = FromBt(k.forward);
            w->hit.sidewaysDir = FromBt(k.side);
            w->hit.force = force;
            w->hit.forwardSlip = longSlip;
            w->hit.sidewaysSlip = latSlip;
            w->hit.collider = hit.collider;
        }

        // Tyre and brake constraints, a few sweeps over all wheels.
        for (int iteration = 0; iteration < TYRE_ITERATIONS && dynamic; ++iteration) {
            for (std::size_t i = 0; i < count; ++i) {
                WheelWork& k = work[i];
                WheelState& w = *k.state;
                const float radius = w.wheel->Radius();
                // The bump stop: the contact point stops closing, with the mass the body really
                // has there (a wheel far from the centre of mass moves far less of it).
                if (k.stopLimit > 0.0f) {
                    const float closing = -v.At(k.point).dot(k.normal);
                    const float push = closing * v.MassAlong(k.point, k.normal);
                    const float newStop = std::clamp(k.accStop + push, 0.0f, k.stopLimit);
                    v.Apply(k.normal * (newStop - k.accStop), k.point);
                    k.accStop = newStop;
                }
                // Sideways: stop the sliding.
                const float kLat = v.MassAlong(k.point, k.side);
                float lat = -v.At(k.point).dot(k.side) * kLat;
                const float newLat = std::clamp(k.accLat + lat, -k.maxLat, k.maxLat);
                lat = newLat - k.accLat;
                k.accLat = newLat;
                v.Apply(k.side * lat, k.point);
                // Forwards, with the brake: the tread and the ground move together, the brake
                // holds the spin. Solved together so that a braked wheel holds a slope.
                const float kLong = v.MassAlong(k.point, k.forward);
                const float vLong = v.At(k.point).dot(k.forward);
                const float iw = k.inertia;
                float dLong = -vLong * kLong;                            // locked wheel
                float dBrake = dLong * radius - w.angularVelocity * iw;  // holds the spin at 0
                const bool longFits = std::fabs(k.accLong + dLong) <= k.maxLong;
                const bool brakeFits = std::fabs(k.accBrake + dBrake) <= k.brakeLimit;
                if (!brakeFits) {
                    // The brake slips: it gives what it can, the wheel turns freely otherwise.
                    dBrake =
                        std::clamp(k.accBrake + dBrake, -k.brakeLimit, k.brakeLimit) - k.accBrake;
                    const float inv = (kLong > 0.0f ? 1.0f / kLong : 0.0f) + radius * radius / iw;
                    dLong = inv > 0.0f ? ((w.angularVelocity + dBrake / iw) * radius - vLong) / inv
                                       : 0.0f;
                    dLong = std::clamp(k.accLong + dLong, -k.maxLong, k.maxLong) - k.accLong;
                } else if (!longFits) {
                    // The tyre slides: grip is used up, the brake still holds what it can.
                    dLong = std::clamp(k.accLong + dLong, -k.maxLong, k.maxLong) - k.accLong;
                    dBrake = std::clamp(k.accBrake + dLong * radius - w.angularVelocity * iw,
                                        -k.brakeLimit, k.brakeLimit) -
                             k.accBrake;
                }
                k.accLong += dLong;
                k.accBrake += dBrake;
                v.Apply(k.forward * dLong, k.point);
                w.angularVelocity += (-dLong * radius + dBrake) / iw;
            }
        }
        if (dynamic && count > 0) {
            r.setLinearVelocity(v.linear - gravityStep);
            r.setAngularVelocity(v.angular);
            r.activate(true);
        }
        for (WheelState* w : body->wheels)
            w->spinAngle =
                std::fmod(w->spinAngle + w->angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace engine::detail
