#include "game/economy/FlyingText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void FlyingText::SetText(const std::string& text) {
    if (engine::TextMesh* mesh = textMesh.Get())
        mesh->SetText(text);
}

void FlyingText::OnCreate() {
    textMesh.Reset(GetSceneObject().GetComponent<engine::TextMesh>());
}

void FlyingText::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    spendedTime += dt;
    engine::TextMesh* mesh = textMesh.Get();
    if (!mesh || spendedTime >= fadeTime) {
        engine::Destroy(&GetSceneObject());
        return;
    }
    // The alpha falls by one per second whatever fadeTime is: a longer life than 1 s shows
    // nothing after the first second, a shorter one is cut off before the text has faded.
    mesh->color.a = 1.0f - spendedTime;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + engine::Vector3(0.0f, moveSpeed * dt, 0.0f));
}

void FlyingText::Describe(engine::TypeBuilder<FlyingText>& type) {
    type.Setting("fadeTime", &FlyingText::fadeTime).Unit("s").Range(0, 60);
    type.Setting("moveSpeed", &FlyingText::moveSpeed).Unit("m/s").Range(-100, 100);
    type.State("textMesh", &FlyingText::textMesh);
    type.State("spendedTime", &FlyingText::spendedTime).Unit("s");
}
