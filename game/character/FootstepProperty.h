#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

// One known surface and its sounds. A surface is recognised either by the physics material of
// the collider under the character or, on terrain, by the texture that dominates the splat map.
// Two properties are the same surface when their material and texture are the same objects; the
// sounds do not count.
class FootstepProperty {
public:
    using Clips = std::vector<engine::AudioClipRef>;

    FootstepProperty() = default;
    FootstepProperty(std::shared_ptr<engine::PhysicMaterial> physicMaterial,
                     std::shared_ptr<engine::Texture> texture, Clips stepSounds, Clips jumpSounds,
                     Clips landSounds);

    static const FootstepProperty Empty;

    // Neither a physics material nor a texture.
    bool IsEmpty() const { return *this == Empty; }

    const std::shared_ptr<engine::PhysicMaterial>& GetPhysicMaterial() const {
        return physicMaterial;
    }
    void SetPhysicMaterial(std::shared_ptr<engine::PhysicMaterial> value) {
        physicMaterial = std::move(value);
    }
    // Same object (a null argument never matches).
    bool ComparePhysicMaterial(const engine::PhysicMaterial* material) const {
        return material != nullptr && physicMaterial.get() == material;
    }
    const std::shared_ptr<engine::Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<engine::Texture> value) { texture = std::move(value); }
    bool CompareTexture(const engine::Texture* value) const {
        return value != nullptr && texture.get() == value;
    }

    const Clips& GetStepSounds() const { return stepSounds; }
    void SetStepSoundsRange(Clips value) { stepSounds = std::move(value); }
    // Element access: an index outside the list reads none and writes nothing.
    engine::AudioClipRef GetStepSound(int index) const { return At(stepSounds, index); }
    void SetStepSound(int index, engine::AudioClipRef clip) { Put(stepSounds, index, clip); }
    int GetStepSoundsLength() const { return static_cast<int>(stepSounds.size()); }

    const Clips& GetJumpSounds() const { return jumpSounds; }
    void SetJumpSoundsRange(Clips value) { jumpSounds = std::move(value); }
    engine::AudioClipRef GetJumpSound(int index) const { return At(jumpSounds, index); }
    void SetJumpSound(int index, engine::AudioClipRef clip) { Put(jumpSounds, index, clip); }
    int GetJumpSoundsLength() const { return static_cast<int>(jumpSounds.size()); }

    const Clips& GetLandSounds() const { return landSounds; }
    void SetLandSoundsRange(Clips value) { landSounds = std::move(value); }
    engine::AudioClipRef GetLandSound(int index) const { return At(landSounds, index); }
    void SetLandSound(int index, engine::AudioClipRef clip) { Put(landSounds, index, clip); }
    int GetLandSoundsLength() const { return static_cast<int>(landSounds.size()); }

    // A uniformly random step clip (from the global random generator); none when the list is
    // empty. Returns a reference into the list, so picking allocates nothing.
    const engine::AudioClipRef& GetRandomStepSound() const;

    // Same surface: same material object and same texture object.
    friend bool operator==(const FootstepProperty& a, const FootstepProperty& b) {
        return a.physicMaterial == b.physicMaterial && a.texture == b.texture;
    }
    bool Equals(const FootstepProperty& other) const { return *this == other; }

    static void Describe(engine::TypeBuilder<FootstepProperty>& type);

private:
    static engine::AudioClipRef At(const Clips& clips, int index);
    static void Put(Clips& clips, int index, engine::AudioClipRef clip);

    std::shared_ptr<engine::PhysicMaterial> physicMaterial;
    std::shared_ptr<engine::Texture> texture;
    Clips stepSounds;
    Clips jumpSounds;
    Clips landSounds;
};

inline const FootstepProperty FootstepProperty::Empty{};

}  // namespace Tarnwick::Runtime

// Hash over what equality compares: the two identities.
template <>
struct std::hash<Tarnwick::Runtime::FootstepProperty> {
    std::size_t operator()(const Tarnwick::Runtime::FootstepProperty& p) const noexcept {
        const std::size_t h = std::hash<const void*>{}(p.GetPhysicMaterial().get());
        return h ^ (std::hash<const void*>{}(p.GetTexture().get()) + 0x9e3779b97f4a7c15ull +
                    (h << 6) + (h >> 2));
    }
};
