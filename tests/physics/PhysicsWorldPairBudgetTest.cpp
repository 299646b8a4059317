// Bodies piled at one point: the broadphase keeps a bounded number of pairs, says so (not every
// step), and the pile still rests on the ground; an ordinary heap stays under the budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct PairBudgetTest : PhysicsFixture {
    std::size_t Warnings(const LogCapture& capture) const {
        std::size_t n = 0;
        for (const LogCapture::Line& line : capture.Lines())
            n += line.text.find("overlapping pairs, over the limit") != std::string::npos;
        return n;
    }
};

// 700 spheres in one place overlap in 244 650 pairs, past both limits; spheres pushed apart
// by the pairs that are kept may roll far, so the ground is wide.
TEST_F(PairBudgetTest, APileAtOnePointIsBoundedReportedAndStillRestsOnTheGround) {
    LogCapture capture;
    Ground({4000, 1, 4000});
    std::vector<RigidBody*> pile;
    for (int i = 0; i < 700; ++i)
        pile.push_back(&DynamicSphere("Pile" + std::to_string(i), {0, 0.5f, 0}));
    Steps(1);
    EXPECT_EQ(Warnings(capture), 1u) << "the first step over budget is reported";
    bool named = false;
    for (const LogCapture::Line& line : capture.Lines())
        named = named ||
                (line.level == LogLevel::Warning && line.text.find("\"Pile") != std::string::npos &&
                 line.text.find("65536 between bodies") != std::string::npos);
    EXPECT_TRUE(named) << "the message names a refused pair and the limit";
    Steps(8);
    EXPECT_LE(Warnings(capture), 2u) << "reported the 1st and 10th time, not every step";
    Steps(100);
    for (RigidBody* body : pile) {
        const Vector3 p = body->GetTransform().Position();
        EXPECT_GT(p.y, 0.5f - 0.05f) << body->GetSceneObject().Name() << " sank into the ground";
    }
}

// A heap of 400 crates dropped in layers touches in a few thousand pairs: no warning, and the
// crates land on each other (their pairs are collided).
TEST_F(PairBudgetTest, AnOrdinaryHeapStaysUnderTheBudget) {
    LogCapture capture;
    Ground();
    std::vector<RigidBody*> heap;
    for (int layer = 0; layer < 4; ++layer) {
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z)
                heap.push_back(&DynamicBox(
                    "Crate", {x * 1.01f - 5.0f, 0.5f + layer * 1.01f, z * 1.01f - 5.0f}));
        }
    }
    Steps(100);
    EXPECT_EQ(Warnings(capture), 0u);
    float highest = 0.0f;
    for (RigidBody* body : heap)
        highest = std::max(highest, body->GetTransform().Position().y);
    EXPECT_GT(highest, 3.0f) << "the top layer stands on the ones below";
}

}  // namespace
