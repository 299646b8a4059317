#include "engine/physics/CharacterJoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/math/Mathf.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct CharacterJointTest : PhysicsFixture {
    // A chain of capsule links hanging down from a fixed anchor at the origin, each 0.5 m long,
    // jointed at its top to the link above (the first to the world).
    std::vector<RigidBody*> Chain(int links, float swingLimit) {
        std::vector<RigidBody*> bodies;
        RigidBody* previous = nullptr;
        for (int i = 0; i < links; ++i) {
            const float top = -0.5f * static_cast<float>(i);
            auto& o = Object("Link" + std::to_string(i), {0, top, 0});
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.08f);
            capsule.SetHeight(0.5f);
            capsule.SetCenter({0, -0.25f, 0});
            auto& body = o.AddComponent<RigidBody>();
            body.SetDrag(0.5f);
            body.SetAngularDrag(2.0f);
            auto& joint = o.AddComponent<CharacterJoint>();
            joint.SetAxis(Vector3::down);
            joint.SetSwingAxis(Vector3::right);
            joint.SetConnectedBody(previous);
            joint.SetLowTwistLimit({-10, 0, 0});
            joint.SetHighTwistLimit({10, 0, 0});
            joint.SetSwing1Limit({swingLimit, 0, 0});
            joint.SetSwing2Limit({swingLimit, 0, 0});
            bodies.push_back(&body);
            previous = &body;
        }
        return bodies;
    }
    // Angle (degrees) between a link's axis and the one above it (the first: world down).
    float Bend(const std::vector<RigidBody*>& chain, std::size_t i) {
        const Vector3 axis = chain[i]->Rotation() * Vector3::down;
        const Vector3 above = i == 0 ? Vector3::down : chain[i - 1]->Rotation() * Vector3::down;
        return Vector3::Angle(axis, above);
    }
};

TEST_F(CharacterJointTest, RagdollChainHangsWithinItsLimits) {
    auto chain = Chain(4, 30.0f);
    Steps(1);
    // Knock the bottom link sideways hard, then let it swing.
    chain.back()->SetVelocity({4, 0, 2});
    float worst = 0.0f;
    float gap = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        for (std::size_t k = 0; k < chain.size(); ++k)
            worst = std::max(worst, Bend(chain, k));
        // Joints hold the links together: each top stays at the bottom of the link above.
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const Vector3 bottom =
                chain[k - 1]->Position() + chain[k - 1]->Rotation() * Vector3{0, -0.5f, 0};
            gap = std::max(gap, (chain[k]->Position() - bottom).Magnitude());
        }
    }
    EXPECT_LT(worst, 30.0f + 5.0f);  // soft limits give a little under a knock
    EXPECT_GT(worst, 10.0f);         // it did swing
    EXPECT_LT(gap, 0.05f);
    EXPECT_NEAR(chain.front()->Position().Magnitude(), 0.0f, 0.05f);
    Run(10.0f);
    // Comes to rest hanging straight down.
    EXPECT_LT(Bend(chain, 0), 3.0f);
    EXPECT_NEAR(chain.back()->Position().y, -1.5f, 0.05f);
}

TEST_F(CharacterJointTest, LimitsAndAnchorAreReadableAndWritableWhileRunning) {
    auto chain = Chain(2, 20.0f);
    auto& joint = *chain[1]->GetSceneObject().GetComponent<CharacterJoint>();
    // Automatic configuration: the connected anchor is where the anchor sits in the link above.
    EXPECT_NEAR((joint.ConnectedAnchor() - Vector3{0, -0.5f, 0}).Magnitude(), 0.0f, 1e-4f);
    Steps(5);
    joint.SetSwing1Limit({60, 0.2f, 1.0f});
    EXPECT_EQ(joint.Swing1Limit(), (SoftJointLimit{60, 0.2f, 1.0f}));
    // Turning automatic configuration off keeps the value; a new connected anchor pulls the
    // link there.
    joint.SetAutoConfigureConnectedAnchor(false);
    EXPECT_NEAR((joint.ConnectedAnchor() - Vector3{0, -0.5f, 0}).Magnitude(), 0.0f, 1e-4f);
    joint.SetConnectedAnchor({0, -0.3f, 0});
    Run(2.0f);
    EXPECT_NEAR(chain[1]->Position().y, chain[0]->Position().y - 0.3f, 0.03f);
}

// Twist about the joint axis (degrees, positive as Quaternion::AngleAxis about the axis).
float Twist(const Quaternion& q, const Vector3& axis) {
    const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return 2.0f * std::atan2(along, q.w) * Mathf::Rad2Deg;
}

TEST_F(CharacterJointTest, TwistStaysBetweenItsLowAndHighLimits) {
    auto chain = Chain(1, 20.0f);
    auto& joint = *chain[0]->GetSceneObject().GetComponent<CharacterJoint>();
    joint.SetLowTwistLimit({-10, 0, 0});
    joint.SetHighTwistLimit({40, 0, 0});
    Steps(1);
    float highest = 0.0f;
    float lowest = 0.0f;
    for (float spin : {3.0f, -3.0f}) {
        for (int i = 0; i < 60; ++i) {
            chain[0]->SetAngularVelocity(chain[0]->Rotation() * Vector3::down * spin);
            Steps(1);
            const float twist = Twist(chain[0]->Rotation(), Vector3::down);
            highest = std::max(highest, twist);
            lowest = std::min(lowest, twist);
        }
    }
    EXPECT_NEAR(highest, 40.0f, 5.0f);
    EXPECT_NEAR(lowest, -10.0f, 5.0f);
    // Written while running: a wider range takes effect.
    joint.SetLowTwistLimit({-60, 0, 0});
    for (int i = 0; i < 60; ++i) {
        chain[0]->SetAngularVelocity(chain[0]->Rotation() * Vector3::down * -3.0f);
        Steps(1);
        lowest = std::min(lowest, Twist(chain[0]->Rotation(), Vector3::down));
    }
    EXPECT_NEAR(lowest, -60.0f, 5.0f);
}

// Swing 1 limits turning about the swing axis, swing 2 about the axis at right angles to the
// joint axis and the swing axis. A link hanging down with the swing axis along X: pushed along Z
// it turns about X (swing 1), pushed along X it turns about Z (swing 2).
TEST_F(CharacterJointTest, EachSwingLimitHoldsItsOwnPlane) {
    struct Case {
        const char* name;
        Vector3 push;
        float expected;
    };
    const Case cases[] = {
        {"about the swing axis", {0, 0, 1}, 15.0f},
        {"about the other axis", {1, 0, 0}, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = Chain(1, 20.0f);
        auto& joint = *chain[0]->GetSceneObject().GetComponent<CharacterJoint>();
        joint.SetSwing1Limit({15, 0, 0});
        joint.SetSwing2Limit({50, 0, 0});
        Steps(1);
        float worst = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // Keep pushing the link's bottom end sideways.
            chain[0]->AddForceAtPosition(
                c.push * 20.0f, chain[0]->Position() + chain[0]->Rotation() * Vector3{0, -0.5f, 0});
            Steps(1);
            worst = std::max(worst, Bend(chain, 0));
        }
        EXPECT_NEAR(worst, c.expected, 4.0f);
        Destroy(&chain[0]->GetSceneObject());
        Steps(1);
    }
}

TEST_F(CharacterJointTest, DestroyingTheConnectedBodyLeavesTheJointHoldingToTheWorld) {
    auto chain = Chain(2, 30.0f);
    Run(0.5f);
    const Vector3 top = chain[1]->Position();
    Destroy(&chain[0]->GetSceneObject());
    auto& joint = *chain[1]->GetSceneObject().GetComponent<CharacterJoint>();
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    Run(1.0f);
    // Its top stays where it was when the link above went.
    EXPECT_NEAR((chain[1]->Position() - top).Magnitude(), 0.0f, 0.05f);
    // Disabled, the joint lets go; enabled again, it holds where the link then is.
    joint.SetEnabled(false);
    Run(0.5f);
    EXPECT_LT(chain[1]->Position().y, top.y - 0.5f);
    const float fallen = chain[1]->Position().y;
    chain[1]->SetVelocity(Vector3::zero);
    joint.SetEnabled(true);
    Run(1.0f);
    EXPECT_NEAR(chain[1]->Position().y, fallen, 0.05f);
}

TEST_F(CharacterJointTest, JointWithoutBodyReportsOnce) {
    LogCapture capture;
    Object("Loose", Vector3::zero).AddComponent<CharacterJoint>();
    Steps(3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

}  // namespace
