#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Text.h"

// The on-screen money label. Registers with the wallet when first enabled; the wallet then
// refreshes it on every change.
class MoneyUI : public engine::Component {
public:
    // Shows `value` as decimal text.
    void SetMoney(int value);
    // The text shown now (empty before the first SetMoney).
    const std::string& Shown() const { return shown; }

    void OnStart() override;

    static void Describe(engine::TypeBuilder<MoneyUI>& type);

private:
    engine::Ref<engine::ui::Text> MoneyText;
    std::string shown;
};
