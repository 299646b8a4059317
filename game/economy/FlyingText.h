#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"
#include "engine/scenefile/TypeRegistry.h"

// A floating number (a pickup's award): rises and fades out, then removes its object.
class FlyingText : public engine::Component {
public:
    float fadeTime = 1.0f;   // s the text lives
    float moveSpeed = 1.0f;  // m/s upwards

    // Sets the 3D text, when the object has one.
    void SetText(const std::string& text);

    void OnCreate() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<FlyingText>& type);

private:
    engine::Ref<engine::TextMesh> textMesh;
    float spendedTime = 0.0f;  // s since it appeared
};
