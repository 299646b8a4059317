#pragma once
#include <vector>

#include "engine/scenefile/TypeRegistry.h"
#include "game/character/FootstepProperty.h"
#include "game/character/IProperties.h"

namespace Tarnwick::Runtime {

// The known surfaces, searched in list order: a shared asset that scenes declare in their asset
// table and footstep components reference by name.
class FootstepProperties : public IProperties<FootstepProperty> {
public:
    int GetLength() const override { return static_cast<int>(properties.size()); }
    // An index outside the list reads Empty and writes nothing.
    FootstepProperty GetProperty(int index) const override;
    void SetProperty(int index, FootstepProperty property) override;
    std::vector<FootstepProperty> GetProperties() const override { return properties; }
    void SetProperties(std::vector<FootstepProperty> value) override {
        properties = std::move(value);
    }
    // The list itself, for lookups that must not copy.
    const std::vector<FootstepProperty>& Properties() const { return properties; }

    static void Describe(engine::TypeBuilder<FootstepProperties>& type);

private:
    std::vector<FootstepProperty> properties;
};

}  // namespace Tarnwick::Runtime
