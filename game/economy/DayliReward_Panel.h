#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"

// The daily-reward panel: open while its object is active. Day tiles are made under Content.
class DayliReward_Panel : public engine::Component {
public:
    engine::Ref<engine::Transform> Content;

    void Open();
    void Close();
    bool IsOpen() const;

    static void Describe(engine::TypeBuilder<DayliReward_Panel>& type);
};
