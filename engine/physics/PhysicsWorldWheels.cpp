#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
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
    btMatrix3x3 inverseInertia;

    btVector3 At(const btVector3& p) const { return linear + angular.cross(p - com); }
    void Apply(const btVector3& impulse, const btVector3& p) {
        linear += impulse * inverseMass;
        angular += inverseInertia * (p - com).cross(impulse);
    }
    // Effective mass at p along unit direction d.
    float MassAlong(const btVector3& p, const btVector3& d) const {
        const btVector3 rxd = (p - com).cross(d);
        const float k = inverseMass + rxd.dot(inverseInertia * rxd);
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
};

}  // namespace

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    if (wheel.state_)
        return;
    wheel.state_ = std::make_unique<WheelState>();
    wheel.state_->wheel = &wheel;
    wheel.state_->pending = true;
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

        WheelWork work[16];
        std::size_t count = 0;
        for (WheelState* w : body->wheels) {
            WheelCollider& wc = *w->wheel;
            const Transform& t = wc.GetTransform();
            const Vector3 up = t.Up();
            const Vector3 origin = t.TransformPoint(wc.Center());
            const float length = wc.SuspensionDistance() + wc.Radius();
            w->origin = origin;
            w->lowest = origin - up * length;
            RaycastHit hit;
            const std::uint32_t mask = LayerRow(body->layer) & Physics::DEFAULT_RAYCAST_LAYERS;
            const bool grounded =
                RayNearest(origin, -up, length, mask, false, &hit, body) && hit.distance >= 0.0f;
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
            const float speed = (w->compression - w->lastCompression) / dt;
            float force =
                w->sprungMass * g * std::max(0.0f, Vector3::Dot(up, -gravity_.Normalized())) +
                spring.spring * (w->compression - target) + spring.damper * speed;
            if (w->compression > travel) {
                // The stop is rubber, not a spring: it may stop the closing travel within the step
                // but never push back harder than that (a stiff spring, integrated over a 20 ms
                // step, would throw a landing bike back up nearly as fast as it came down).
                const float sprung = std::max(w->sprungMass, 1.0f);
                const float stop = BUMP_STOP_STIFFNESS * sprung * (w->compression - travel);
                force += std::min(stop, sprung * std::max(speed, 0.0f) / dt);
            }
            force = std::max(force, 0.0f);
            w->lastCompression = w->compression;
            k.load = force;
            if (dynamic)
                v.Apply(ToBt(up) * (force * dt), k.point);
            // Tyre directions on the ground plane.
            const Vector3 steered =
                t.Rotation() *
                (Quaternion::AngleAxis(wc.SteerAngle(), Vector3::up) * Vector3::forward);
            btVector3 f = ToBt(steered);
            f -= k.normal * f.dot(k.normal);
            if (f.length2() < 1e-8f)
                f = ToBt(t.Forward());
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
            k.maxLong = muLong * force * dt;
            k.maxLat = muLat * force * dt;
            k.brakeLimit = wc.BrakeTorque() * dt;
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
