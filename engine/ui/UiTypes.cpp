/*
 * Tells the type registry about the UI's types under the names by which other entries refer to
 * them. Everything happens in one function that runs from enums over records, assets and
 * interfaces to components. That order puts each interface and base class ahead of the entries
 * that name it by string.
 */
#include "engine/ui/UiTypes.h"

#include "engine/render/Font.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterUiTypes(TypeRegistry& reg) {
    // The strings are written out by hand in all of these enum tables. Renaming an enumerator in
    // C++ leaves its string as it was, and a new enumerator has no name in the registry until it
    // gets a pair here.
    reg.AddEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                           {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                           {"WorldSpace", RenderMode::WorldSpace}});
    reg.AddEnum<UiScaleMode>("UiScaleMode",
                             {{"ConstantPixelSize", UiScaleMode::ConstantPixelSize},
                              {"ScaleWithScreenSize", UiScaleMode::ScaleWithScreenSize}});
    reg.AddEnum<ScreenMatchMode>("ScreenMatchMode",
                                 {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                  {"Expand", ScreenMatchMode::Expand},
                                  {"Shrink", ScreenMatchMode::Shrink}});
    // These are the four styles UiFonts keeps a row of fonts for, so a fifth would need more than
    // an entry in this table.
    reg.AddEnum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal},
                                         {"Bold", FontStyle::Bold},
                                         {"Italic", FontStyle::Italic},
                                         {"BoldAndItalic", FontStyle::BoldAndItalic}});
    reg.AddEnum<HorizontalWrapMode>(
        "HorizontalWrapMode",
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    reg.AddEnum<VerticalWrapMode>("VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate},
                                                       {"Overflow", VerticalWrapMode::Overflow}});
    reg.AddEnum<SelectableTransition>(
        "SelectableTransition",
        {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
    reg.AddEnum<NavigationMode>("NavigationMode", {{"None", NavigationMode::None},
                                                   {"Horizontal", NavigationMode::Horizontal},
                                                   {"Vertical", NavigationMode::Vertical},
                                                   {"Automatic", NavigationMode::Automatic},
                                                   {"Explicit", NavigationMode::Explicit}});
    reg.AddEnum<BlockingObjects>("BlockingObjects", {{"None", BlockingObjects::None},
                                                     {"TwoD", BlockingObjects::TwoD},
                                                     {"ThreeD", BlockingObjects::ThreeD},
                                                     {"All", BlockingObjects::All}});

    reg.AddRecord<ColorBlock>("ColorBlock");
    reg.AddRecord<Navigation>("Navigation");
    reg.AddAsset<Sprite>("Sprite");
    // Font belongs to the render code and may have been registered by someone else already; the
    // check keeps it from being added a second time.
    if (!reg.Find<Font>())
        reg.AddAsset<Font>("Font");

    // The event interfaces go in ahead of the components, because Selectable and Button below
    // claim them by these exact strings. A changed spelling has to be changed in both places.
    reg.AddInterface<IEventSystemHandler>("IEventSystemHandler");
    reg.AddInterface<IPointerEnterHandler>("IPointerEnterHandler");
    reg.AddInterface<IPointerExitHandler>("IPointerExitHandler");
    reg.AddInterface<IPointerDownHandler>("IPointerDownHandler");
    reg.AddInterface<IPointerUpHandler>("IPointerUpHandler");
    reg.AddInterface<IPointerClickHandler>("IPointerClickHandler");
    reg.AddInterface<IInitializePotentialDragHandler>("IInitializePotentialDragHandler");
    reg.AddInterface<IBeginDragHandler>("IBeginDragHandler");
    reg.AddInterface<IDragHandler>("IDragHandler");
    reg.AddInterface<IEndDragHandler>("IEndDragHandler");
    reg.AddInterface<ISelectHandler>("ISelectHandler");
    reg.AddInterface<IDeselectHandler>("IDeselectHandler");

    reg.Add<RectTransform>("RectTransform");
    reg.Add<Canvas>("Canvas");
    reg.Add<CanvasScaler>("CanvasScaler");
    reg.Add<GraphicRaycaster>("GraphicRaycaster");
    // Registered as abstract, it serves as the base named by Image and Text, so it has to stand
    // before them.
    reg.AddAbstract<Graphic>("Graphic");
    reg.Add<Image>("Image", "Graphic");
    reg.Add<Text>("Text", "Graphic");
    // The list covers press, release, hover and selection. Clicks are left out, so a plain
    // Selectable does not count as a click handler.
    reg.Add<Selectable>("Selectable")
        .Implements("IPointerDownHandler")
        .Implements("IPointerUpHandler")
        .Implements("IPointerEnterHandler")
        .Implements("IPointerExitHandler")
        .Implements("ISelectHandler")
        .Implements("IDeselectHandler");
    // Naming Selectable as the base ties Button to the entry above, so just the click interface is
    // added here.
    reg.Add<Button>("Button", "Selectable").Implements("IPointerClickHandler");
    reg.Add<EventSystem>("EventSystem");
    reg.Add<StandaloneInputModule>("StandaloneInputModule");
}

}  // namespace engine::ui
