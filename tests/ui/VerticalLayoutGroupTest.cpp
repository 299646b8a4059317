/*
 * Lays out a window with padding, spacing and an inactive child, then compares its fitted height
 * and the children's world corners with numbers worked by hand. A child added afterwards goes
 * through a second layout of the same window, which shows that the height is worked out afresh.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "tests/ui/UiTestScene.h"

namespace engine::ui::test {
namespace {

class StackedMenu : public UiScene {};

TEST_F(StackedMenu, ChildrenStackFromTheTopAndTheHeightFollowsThem) {
    SceneObject& window = Element("Window", nullptr, {0, 0}, {0, 0}, {0, 1}, {100, 600}, {300, 10});
    VerticalLayoutGroup& group = window.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPaddingTop(20);
    group.SetPaddingBottom(5);
    group.SetPaddingLeft(30);
    group.SetPaddingRight(30);
    group.FitHeight(true);
    SceneObject& a = Element("A", &window, {}, {}, {}, {}, {0, 40});
    SceneObject& hidden = Element("Hidden", &window, {}, {}, {}, {}, {0, 1000});
    // Inactive, so neither its 1000 nor a second gap may enter the sum or push B down.
    hidden.SetActive(false);
    SceneObject& b = Element("B", &window, {}, {}, {}, {}, {0, 50});
    ui->Layout({1280, 720});
    // 20 + 40 + 10 + 50 + 5
    EXPECT_EQ(window.GetComponent<RectTransform>()->SizeDelta().y, 125.0f);
    Vector3 c[4];
    a.GetComponent<RectTransform>()->GetWorldCorners(c);
    // The window spans x 100 to 400 with its top at 600. The padding narrows that to 130 to 370
    // and 580, A ends 40 lower, and after the gap B runs from 530 to 480.
    EXPECT_EQ(c[1], Vector3(130, 580, 0));  // upper left: inside the padding
    EXPECT_EQ(c[3], Vector3(370, 540, 0));  // lower right
    b.GetComponent<RectTransform>()->GetWorldCorners(c);
    EXPECT_EQ(c[1], Vector3(130, 530, 0));
    EXPECT_EQ(c[3], Vector3(370, 480, 0));

    // A button added later takes its place under the others; the window grows.
    Element("C", &window, {}, {}, {}, {}, {0, 30});
    ui->Layout({1280, 720});
    // The earlier 125 plus one more gap of 10 and C's 30.
    EXPECT_EQ(window.GetComponent<RectTransform>()->SizeDelta().y, 165.0f);
}

}  // namespace
}  // namespace engine::ui::test
