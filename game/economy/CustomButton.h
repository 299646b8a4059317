#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"

// A UI button with extras: it can select itself when enabled (for keyboard and pad navigation),
// and carries click, down and up sounds (not played yet). On a phone its navigation is switched
// off, so it never selects itself there.
class CustomButton : public engine::ui::Button {
public:
    bool SelectedOnStart = false;
    bool EnableSounds = false;
    std::shared_ptr<engine::AudioClip> OnClickSound;
    std::shared_ptr<engine::AudioClip> OnDownSound;
    std::shared_ptr<engine::AudioClip> OnUpSound;

    // Held down by a pointer now.
    bool ButtonIsPressed() const { return IsPressed(); }

    void OnCreate() override;
    void OnEnable() override;

    static void Describe(engine::TypeBuilder<CustomButton>& type);

protected:
    // True in builds for phones and tablets.
    virtual bool OnMobilePlatform() const;

private:
    engine::Routine DoSelect();
};
