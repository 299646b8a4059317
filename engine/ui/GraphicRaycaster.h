#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// What besides UI graphics may stop a pointer before it reaches a canvas.
enum class BlockingObjects { None, TwoD, ThreeD, All };

// Lets pointers hit the graphics of the canvas on its object. A canvas without one draws but
// takes no pointer events.
class GraphicRaycaster final : public Component {
public:
    // Graphics turned away from the viewer (mirrored, or rotated past 90 degrees) are not hit.
    bool IgnoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void IgnoreReversedGraphics(bool on) { ignoreReversedGraphics_ = on; }
    BlockingObjects GetBlockingObjects() const { return blockingObjects_; }
    void SetBlockingObjects(BlockingObjects b) { blockingObjects_ = b; }

    static void Describe(TypeBuilder<GraphicRaycaster>& type);

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blockingObjects_ = BlockingObjects::None;
};

}  // namespace engine::ui
