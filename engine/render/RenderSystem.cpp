/*
 * Turns the live scene into one flat RenderFrame and hands it to the backend. Render() moves
 * interpolated transforms to their drawn poses, has Gather() copy cameras, lights and drawables
 * into frame_, lets the UI hook add to it, puts the transforms back and then draws. The two
 * physics step calls bracket a simulation step to record the poses that are blended. The frame and
 * the scratch lists live on between calls to reuse their memory; interpolated_ is refilled by
 * Render() and by both step calls, so its contents must not be relied on across calls.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Sky.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TransformInterpolation.h"

namespace engine {

// The backend must not be null, as Render() and Backend() dereference it unchecked. The reserved
// sizes are starting capacities, not limits.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    for (auto* v : {&cameras_})
        v->reserve(8);
    interpolated_.reserve(16);
    renderers_.reserve(1024);
    frame_.draws.reserve(1024);
}

RenderSystem::~RenderSystem() = default;

// Asks HasCurrent() first, so it can be called while no world exists and then gives null.
RenderSystem* RenderSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Render() {
    const auto start = std::chrono::steady_clock::now();
    // Interpolated transforms are drawn as far between their last two step poses as the frame
    // is into the next step (the fraction interpolated rigid bodies use), then put back.
    World& world = World::Current();
    const TimeState& time = world.TimeData();
    // With a step of 0.02 s, fixedTime 1.00 and gameTime 1.015, alpha is 0.75: three quarters of
    // the way from the older pose to the newer. Without a positive step length there is nothing to
    // blend, and 1 selects the newest pose.
    const float alpha =
        time.fixedDeltaTime > 0.0f
            ? Mathf::Clamp01(static_cast<float>((time.gameTime - time.fixedTime) /
                                                static_cast<double>(time.fixedDeltaTime)))
            : 1.0f;
    interpolated_.clear();
    world.FindObjectsOfType(interpolated_);
    for (TransformInterpolation* t : interpolated_)
        t->ApplyForDrawing(alpha);
    Gather();
    // Runs before the transforms are put back, so UI placed over world objects sees the same poses
    // as the gathered picture.
    if (screenUiHook)
        screenUiHook(frame_);
    // Reverse order: with two on one chain, each puts back exactly what it found.
    for (auto it = interpolated_.rbegin(); it != interpolated_.rend(); ++it)
        (*it)->RestoreAfterDrawing();
    // The frame holds copies of matrices and positions, not transforms, so drawing after the
    // restore still shows the interpolated poses.
    backend_->Draw(frame_);
    // The lines were copied into the frame by now. Clearing also when debug drawing is off keeps
    // the list from growing from frame to frame.
    DebugDraw::Clear();
    // Measures time on this thread; device work still queued behind the backend's calls is not
    // waited for.
    lastSeconds_ = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

// Must be paired with EndPhysicsStep() around the step. Both look the components up afresh, since
// some may have been created or destroyed in between.
void RenderSystem::BeginPhysicsStep() {
    interpolated_.clear();
    World::Current().FindObjectsOfType(interpolated_);
    for (TransformInterpolation* t : interpolated_)
        t->BeginStep();
}

void RenderSystem::EndPhysicsStep() {
    interpolated_.clear();
    World::Current().FindObjectsOfType(interpolated_);
    for (TransformInterpolation* t : interpolated_)
        t->EndStep();
}

namespace {

// The clamp keeps the shift within the 32 bits of the mask, as a longer shift is undefined: layer
// 5 gives 32, and layer 40 is treated as layer 31.
unsigned LayerBit(const SceneObject& o) {
    return 1u << static_cast<unsigned>(Mathf::Clamp(o.Layer(), 0, 31));
}

// Stable insertion sort: the lists are short, and std::stable_sort would allocate a buffer
// every frame.
template <class T, class Less>
void StableSort(std::vector<T*>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        T* item = v[i];
        std::size_t j = i;
        // The comparison must be strict: equal items stop the shift and so keep their order.
        // Depths 1, 0, 1 of cameras A, B, C come out as B, A, C.
        for (; j > 0 && less(item, v[j - 1]); --j)
            v[j] = v[j - 1];
        v[j] = item;
    }
}

template <class T>
void Collect(World& world, std::vector<T*>& out) {
    // Clearing keeps the vector's capacity, so a list that has reached its usual size needs no new
    // memory.
    out.clear();
    world.FindObjectsOfType<T>(out);
}

}  // namespace

// Rebuilds frame_ from the current world. The frame stores raw pointers to meshes, materials and
// textures owned elsewhere, so those must outlive the Draw() that follows.
void RenderSystem::Gather() {
    RenderFrame& f = frame_;
    f.Clear();
    f.width = Screen::Width();
    f.height = Screen::Height();
    World& world = World::Current();

    // Cameras, in depth order (stable: creation order breaks ties).
    Collect(world, cameras_);
    StableSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Views share one list of draws; what a camera leaves out is decided later by testing its
    // cullingMask against the layerMask of each draw.
    for (const Camera* c : cameras_) {
        RenderFrame::View v;
        v.view = c->WorldToCameraMatrix();
        v.projection = c->ProjectionMatrix();
        v.position = c->GetTransform().Position();
        v.forward = c->GetTransform().Forward();
        v.pixelRect = c->PixelRect();
        v.clearFlags = c->clearFlags;
        v.background = c->backgroundColor;
        v.cullingMask = c->cullingMask;
        v.nearClip = c->nearClipPlane;
        v.farClip = c->farClipPlane;
        v.fieldOfView = c->fieldOfView;
        v.orthographic = c->orthographic;
        f.views.push_back(v);
    }

    // Sky and ambient.
    Collect(world, skies_);
    // A detached Sky holds the defaults; made once, as components allocate their life token.
    static const Sky fallback;
    // The first sky found is used and further ones are ignored. RenderFrame::Clear() does not
    // reset the environment, so every field of it has to be assigned here; one left out would keep
    // last frame's value.
    const Sky& sky = skies_.empty() ? fallback : *skies_.front();
    f.environment.mode = sky.mode;
    f.environment.top = sky.topColor;
    f.environment.horizon = sky.horizonColor;
    f.environment.bottom = sky.bottomColor;
    f.environment.solid = sky.solidColor;
    f.environment.panorama = sky.mode == SkyMode::Texture ? sky.texture.get() : nullptr;
    f.environment.tint = sky.tint;
    f.environment.ambientIntensity = Mathf::Max(sky.ambientIntensity, 0.0f);
    f.environment.showSun = sky.showSun;
    f.environment.fog = sky.fog;
    f.environment.fogStart = sky.fogStart;
    // Keeps the fog range from being empty or reversed: a start of 80 with an end of 50 gives an
    // end of 80.01.
    f.environment.fogEnd = Mathf::Max(sky.fogEnd, sky.fogStart + 0.01f);

    // Lights: the sun is the first directional light, preferring one with shadows.
    Collect(world, lights_);
    const Light* sun = nullptr;
    // A shadowless light gives way to the first later one with shadows, and that one is kept. For
    // directional lights with None, Hard, Soft in this order, the Hard one becomes the sun.
    for (const Light* l : lights_) {
        if (l->type == LightType::Directional &&
            (!sun || (sun->shadows == LightShadows::None && l->shadows != LightShadows::None)))
            sun = l;
    }
    if (sun) {
        f.sun.present = true;
        f.sun.direction = sun->GetTransform().Forward().Normalized();
        f.sun.color = sun->color * Mathf::Max(sun->intensity, 0.0f);
        f.sun.shadows = sun->shadows != LightShadows::None;
        f.sun.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
        f.sun.shadowBias = Mathf::Max(sun->shadowBias, 0.0f);
        f.sun.shadowDistance = Mathf::Max(sun->shadowDistance, 1.0f);
    }
    for (const Light* l : lights_) {
        // Written as negated comparisons so that a NaN intensity or range is skipped too.
        if (l->type != LightType::Point || !(l->intensity > 0.0f) || !(l->range > 0.0f))
            continue;
        f.pointLights.push_back({l->GetTransform().Position(), l->color * l->intensity, l->range});
    }

    // Mesh renderers.
    Collect(world, renderers_);
    for (const MeshRenderer* r : renderers_) {
        if (!r->mesh || r->mesh->triangles.empty())
            continue;
        RenderFrame::Draw d;
        d.mesh = r->mesh.get();
        // EffectiveMaterial() returns a reference and the frame keeps its address, so the material
        // must stay in place until the frame is drawn.
        d.material = &r->EffectiveMaterial();
        d.model = r->GetTransform().LocalToWorldMatrix();
        d.layerMask = LayerBit(r->GetSceneObject());
        d.castShadows = r->castShadows;
        d.receiveShadows = r->receiveShadows;
        const Bounds b = r->WorldBounds();
        d.center = b.center;
        // The length of the extents vector, so the sphere reaches the corners of the box: extents
        // (1, 2, 2) give radius 3.
        d.radius = b.extents.Magnitude();
        f.draws.push_back(d);
    }

    // Terrain.
    Collect(world, terrains_);
    // Static because the frame's draws keep its address after this function returns.
    static const Material terrainMaterial("Terrain");
    for (const Terrain* t : terrains_) {
        if (!t->terrainData)
            continue;
        const std::shared_ptr<Mesh>& mesh = t->RenderMesh();
        if (!mesh || mesh->triangles.empty())
            continue;
        RenderFrame::Draw d;
        d.mesh = mesh.get();
        d.material = &terrainMaterial;
        // A translation alone: rotation and scale of the terrain's object do not enter the draw.
        // This is also why the bounds below need just an offset by the position.
        d.model = Matrix4x4::Translate(t->GetPosition());
        d.layerMask = LayerBit(t->GetSceneObject());
        d.castShadows = t->castShadows;
        d.splat = t->SplatTexture().get();
        const TerrainData& data = *t->terrainData;
        // Layers past the fourth are not drawn, and unused slots stay null. A layer without a
        // texture gets plain white, so it still takes its share of the splat weights.
        for (int i = 0; i < 4; ++i) {
            if (i < static_cast<int>(data.terrainLayers.size())) {
                const TerrainLayer& layer = data.terrainLayers[static_cast<std::size_t>(i)];
                d.layers[i] =
                    layer.diffuseTexture ? layer.diffuseTexture.get() : Texture::White().get();
                // Turns metres per tile into repeats per metre: a tile of 4 m gives 0.25. The
                // lower limit of 0.01 prevents division by zero and caps the result at 100.
                d.layerTiling[i] = {1.0f / Mathf::Max(layer.tileSize.x, 0.01f),
                                    1.0f / Mathf::Max(layer.tileSize.y, 0.01f)};
            }
        }
        d.terrainSize = {data.size.x, data.size.z};
        const Bounds& b = mesh->GetBounds();
        d.center = t->GetPosition() + b.center;
        d.radius = b.extents.Magnitude();
        f.draws.push_back(d);
    }

    // Particles.
    Collect(world, particles_);
    for (const ParticleSystem* ps : particles_) {
        const Texture* tex =
            ps->texture ? ps->texture.get() : ParticleSystem::DefaultTexture().get();
        const unsigned mask = LayerBit(ps->GetSceneObject());
        const auto& list = ps->Particles();
        // Bounded by ParticleCount() rather than by the size of the list. Billboards are added in
        // list order; no depth sorting happens here.
        for (int i = 0; i < ps->ParticleCount(); ++i) {
            const ParticleSystem::Particle& p = list[static_cast<std::size_t>(i)];
            f.billboards.push_back({p.position, p.size, Color32(ParticleSystem::CurrentColor(p)),
                                    tex, ps->blendMode, mask});
        }
    }

    // 3D text.
    Collect(world, texts_);
    const Camera* mainCamera = Camera::Main();
    // GatherText() dereferences the default font unchecked, so this test has to come first.
    if (!texts_.empty() && Font::Default()) {
        f.fontAtlas = Font::Default()->Atlas().get();
        for (const TextMesh* t : texts_)
            GatherText(*t, mainCamera);
    }

    // Post-processing: the highest-priority volume with a profile.
    Collect(world, volumes_);
    const PostProcessVolume* best = nullptr;
    for (const PostProcessVolume* v : volumes_) {
        // Volumes without a profile are passed over before priorities are compared, so an empty
        // one cannot hide a lower one that has a profile.
        if (v->profile && (!best || v->priority > best->priority))
            best = v;
    }
    if (best) {
        const float w = Mathf::Clamp01(best->weight);
        f.vignette = best->profile->vignette;
        // The intensity is clamped before it is weighted: 1.5 at weight 0.5 gives 0.5, not 0.75.
        // With no volume the zero intensities set by Clear() stand.
        f.vignette.intensity = Mathf::Clamp01(f.vignette.intensity) * w;
        f.chromaticAberration = best->profile->chromaticAberration;
        f.chromaticAberration.intensity = Mathf::Clamp01(f.chromaticAberration.intensity) * w;
    }

    // Overlays, lowest sorting order first.
    Collect(world, overlays_);
    StableSort(overlays_, [](const ScreenOverlay* a, const ScreenOverlay* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const ScreenOverlay* o : overlays_) {
        if (o->color.a <= 0.0f)
            continue;
        f.overlays.push_back({o->color, o->texture.get()});
    }

    // Debug lines.
    if (DebugDraw::Enabled()) {
        // The hook runs before the lines are read, so what it adds appears in this very frame.
        if (debugDrawHook)
            debugDrawHook();
        const auto& lines = DebugDraw::Lines();
        f.lines.insert(f.lines.end(), lines.begin(), lines.end());
    }
}

// Appends one quad per visible glyph to frame_.textQuads. It measures the whole block first, since
// the anchor and the alignment need the widest line, then lays the lines out in font pixels and
// converts to metres at the corners. Without a camera the text keeps its own orientation and size.
void RenderSystem::GatherText(const TextMesh& t, const Camera* facing) {
    if (t.text.empty())
        return;
    const Font& font = *Font::Default();
    const float scale = t.LineHeight() / font.LineGap();  // metres per atlas pixel
    const float lineAdvance = font.LineGap() * Mathf::Max(t.lineSpacing, 0.0f);

    // Measure: widest line and line count, in font pixels.
    float widest = 0.0f, lineWidth = 0.0f;
    int lines = 1;
    for (std::size_t i = 0; i < t.text.size();) {
        const std::uint32_t cp = Font::NextCodepoint(t.text, i);
        if (cp == '\n') {
            widest = Mathf::Max(widest, lineWidth);
            lineWidth = 0.0f;
            ++lines;
            continue;
        }
        lineWidth += font.Find(cp).advance;
    }
    widest = Mathf::Max(widest, lineWidth);
    // The first line takes a full line gap and later ones the spaced advance: a gap of 40, spacing
    // 1.5 and three lines give 40 + 60 * 2 = 160.
    const float blockHeight = font.LineGap() + lineAdvance * (lines - 1);

    const int anchor = static_cast<int>(t.anchor);
    // Relies on TextAnchor being numbered row by row from the upper left. Value 5 gives column 2
    // and row 1, so the block ends at the origin horizontally and is centred on it vertically.
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper .. 2 right/lower
    const float originX = -widest * 0.5f * static_cast<float>(column);
    const float originY = blockHeight * 0.5f * static_cast<float>(row);  // y up from the top

    Matrix4x4 m = t.GetTransform().LocalToWorldMatrix();
    if (t.faceCamera && facing) {
        const Transform& tr = t.GetTransform();
        const Quaternion rot = facing->GetTransform().Rotation();
        // Takes the camera's rotation instead of turning towards its position, so the text stays
        // parallel to the picture plane.
        m = Matrix4x4::TRS(tr.Position(), rot, tr.LossyScale());
    }
    if (t.maxScreenHeight > 0.0f && facing) {
        // A line of height h at depth d covers h / (2 d tan(fov / 2)) of the screen's height.
        const Transform& cam = facing->GetTransform();
        const Vector3 at = m.MultiplyPoint3x4(Vector3::zero);
        const float depth = Vector3::Dot(at - cam.Position(), cam.Forward());
        const float lineHeight = t.LineHeight() * m.MultiplyVector(Vector3::up).Magnitude();
        const float halfFov = 0.5f * facing->fieldOfView * Mathf::Deg2Rad;
        // Text at or behind the camera plane is left alone, which also avoids dividing by a depth
        // near zero.
        if (depth > 1e-3f && lineHeight > 0.0f) {
            const float share = lineHeight / (2.0f * depth * std::tan(halfFov));
            if (share > t.maxScreenHeight) {
                // With a 90 degree field of view, a 1 m line at depth 5 covers 1 / (2 * 5 * 1) =
                // 0.1 of the height; a limit of 0.05 then gives shrink 0.5. Scaling about the
                // text's own origin keeps it in place.
                const float shrink = t.maxScreenHeight / share;
                m = Matrix4x4::Translate(at) * Matrix4x4::Scale({shrink, shrink, shrink}) *
                    Matrix4x4::Translate(-at) * m;
            }
        }
    }
    const unsigned mask = LayerBit(t.GetSceneObject());
    const Color32 colour(t.color);

    // Lay out line by line; each line starts according to the alignment.
    std::size_t i = 0;
    // The pen follows the baseline, which lies one ascent below the top of the block.
    float penY = originY - font.Ascent();
    // The <= gives text ending in a line break its last, empty line, matching the count made
    // above: "a\n" is laid out as two lines.
    while (i <= t.text.size()) {
        std::size_t end = t.text.find('\n', i);
        if (end == std::string::npos)
            end = t.text.size();
        float width = 0.0f;
        // Cutting the view at end keeps decoding within this line, while k remains an index into
        // the whole text.
        for (std::size_t k = i; k < end;)
            width +=
                font.Find(Font::NextCodepoint(std::string_view(t.text).substr(0, end), k)).advance;
        float penX = originX;
        // With a widest line of 100 and this one 60, centring adds 20 and right alignment adds 40.
        if (t.alignment == TextAlignment::Center)
            penX += (widest - width) * 0.5f;
        else if (t.alignment == TextAlignment::Right)
            penX += widest - width;
        for (std::size_t k = i; k < end;) {
            const Font::Glyph& g =
                font.Find(Font::NextCodepoint(std::string_view(t.text).substr(0, end), k));
            // Glyphs with an empty box, such as a space, add no quad but still move the pen.
            if (g.x1 > g.x0) {
                // Glyph boxes are y-down in font pixels; the text plane is y-up.
                const float x0 = (penX + g.x0) * scale, x1 = (penX + g.x1) * scale;
                const float y0 = (penY - g.y1) * scale, y1 = (penY - g.y0) * scale;
                RenderFrame::WorldQuad q;
                q.corners[0] = m.MultiplyPoint3x4({x0, y0, 0});
                q.corners[1] = m.MultiplyPoint3x4({x1, y0, 0});
                q.corners[2] = m.MultiplyPoint3x4({x1, y1, 0});
                q.corners[3] = m.MultiplyPoint3x4({x0, y1, 0});
                // The lower corners lie at the glyph's y1, so uvMin takes v1 and uvMax takes v0;
                // swapping them would turn the glyphs upside down.
                q.uvMin = {g.u0, g.v1};
                q.uvMax = {g.u1, g.v0};
                q.color = colour;
                q.layerMask = mask;
                frame_.textQuads.push_back(q);
            }
            penX += g.advance;
        }
        penY -= lineAdvance;
        // Steps over the line break; on the last line it goes past the size and ends the loop.
        i = end + 1;
    }
}

}  // namespace engine
