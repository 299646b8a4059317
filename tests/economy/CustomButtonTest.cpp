/*
 * Checks when a button made with SelectedOnStart takes the event system's selection, and that the
 * phone variant neither navigates nor selects itself. Each test creates its button in the
 * fixture's world and steps that world before it reads the selection again.
 */
#include "game/economy/CustomButton.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Navigation.h"

using namespace engine;

namespace {

struct PhoneButton : CustomButton {
    bool OnMobilePlatform() const override { return true; }
};

struct CustomButtonTest : ::testing::Test {
    World world;
    ui::EventSystem& events = SceneObject::Create("EventSystem").AddComponent<ui::EventSystem>();

    template <class T>
    T& Make(bool selectedOnStart) {
        SceneObject& o = SceneObject::Create("Button");
        // Activation is held back until SelectedOnStart is set, so the button has its setting when
        // it is enabled.
        world.DeferActivation(true);
        T& button = o.AddComponent<T>();
        button.SelectedOnStart = selectedOnStart;
        world.DeferActivation(false);
        return button;
    }
};

}  // namespace

TEST_F(CustomButtonTest, SelectedOnStartSelectsItselfOneFrameAfterItIsEnabled) {
    CustomButton& button = Make<CustomButton>(true);
    // Creation alone must not move the selection; that is expected only after the steps below.
    EXPECT_NE(events.CurrentSelectedGameObject(), &button.GetSceneObject());
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(events.CurrentSelectedGameObject(), &button.GetSceneObject());
}

TEST_F(CustomButtonTest, OnAPhoneItsNavigationIsOffAndItNeverSelectsItself) {
    PhoneButton& button = Make<PhoneButton>(true);
    EXPECT_EQ(button.GetNavigation().mode, ui::NavigationMode::None);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_NE(events.CurrentSelectedGameObject(), &button.GetSceneObject());
    // A plain CustomButton in the same world is the control: its navigation stays on.
    CustomButton& desktop = Make<CustomButton>(false);
    EXPECT_NE(desktop.GetNavigation().mode, ui::NavigationMode::None);
}
