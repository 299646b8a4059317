/*
 * Owns the running game and drives each frame: Step advances the clock, starts new components,
 * runs the physics steps, calls the hook lists and systems in a fixed order, and then carries out
 * destroys and a pending scene load. Components sit in lists by slot; removal leaves a null hole,
 * which Compact closes later. Destroy queues a token, and the teardown happens at the end of the
 * frame, or at once when no frame, activation batch or other teardown is under way. One World may
 * exist at a time, reached through Current.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/DebugLog.h"

namespace engine {

namespace {
World* current = nullptr;
std::uint64_t worldsMade = 0;
}  // namespace

World::World() : serial_(++worldsMade), scenes_(*this) {
    assert(current == nullptr && "one World at a time");
    current = this;
    components_.items.reserve(1024);
    startQueue_.reserve(256);
}

World::~World() {
    inFrame_ = false;
    routines_.Clear();
    // The scenes go before the systems and before `current` is cleared, because OnDisable and
    // OnDestroy hooks may still use both.
    DestroySceneNow(scenes_.ActiveScene());
    DestroySceneNow(scenes_.PersistentScene());
    systems_.clear();
    current = nullptr;
}

World& World::Current() {
    assert(current != nullptr && "no World exists");
    return *current;
}

bool World::HasCurrent() {
    return current != nullptr;
}

bool World::Eligible(const Component& c, bool includeInactive) {
    if (c.IsDestroyRequested())
        return false;
    return includeInactive || c.IsActiveAndEnabled();
}

HookMask World::ListHook(int list) {
    // Indexed by the list constants, so the order here must match theirs.
    static constexpr HookMask HOOKS[LIST_COUNT] = {HOOK_PHYSICS_STEP, HOOK_FRAME, HOOK_LATE_FRAME,
                                                   HOOK_GUI};
    return HOOKS[list];
}

// Notes the component's slot in every list it joins, which lets Unregister clear it without a
// search. While activation is deferred the component is also queued for DeferActivation to
// activate later.
void World::RegisterComponent(Component& component) {
    component.registered_ = true;
    component.worldSlot_ = static_cast<std::uint32_t>(components_.items.size());
    components_.items.push_back(&component);
    typeIndex_.Add(component, component.worldSlot_);
    const HookMask hooks = component.Hooks();
    for (int list = 0; list < LIST_COUNT; ++list) {
        if (hooks & ListHook(list)) {
            component.hookSlots_[list] = static_cast<std::uint32_t>(hookLists_[list].items.size());
            hookLists_[list].items.push_back(&component);
        }
    }
    if (ActivationDeferred())
        deferred_.push_back(&component);
}

void World::Unregister(Component& component) {
    if (!component.registered_)
        return;
    component.registered_ = false;
    // Leaves a hole and does not erase, because a hook loop may be walking the list by index.
    auto clear = [](SlotList& list, std::uint32_t slot, const Component* c) {
        assert(slot < list.items.size() && list.items[slot] == c);
        (void)c;
        list.items[slot] = nullptr;
        ++list.holes;
    };
    clear(components_, component.worldSlot_, &component);
    typeIndex_.Remove(component, component.worldSlot_);
    // Hooks() must give the same mask as at registration; otherwise a slot never assigned would be
    // cleared, or a pointer left behind.
    const HookMask hooks = component.Hooks();
    for (int list = 0; list < LIST_COUNT; ++list) {
        if (hooks & ListHook(list))
            clear(hookLists_[list], component.hookSlots_[list], &component);
    }
}

// Closes the holes in place, keeps the order and rewrites each survivor's stored slot: worldSlot_
// when `which` is negative, else hookSlots_[which]. With 10 slots, 5 holes change nothing and a
// sixth triggers the work. Indices shift, so no loop may be walking the list.
bool World::Compact(SlotList& list, int which) {
    // Amortised: a close-up costs the list's length and happens after at least half as many
    // removals, so each removal pays a constant share.
    if (list.holes == 0 || list.holes * 2 <= list.items.size())
        return false;
    std::size_t keep = 0;
    for (Component* c : list.items) {
        if (c == nullptr)
            continue;
        const auto slot = static_cast<std::uint32_t>(keep);
        if (which < 0)
            c->worldSlot_ = slot;
        else
            c->hookSlots_[which] = slot;
        list.items[keep++] = c;
    }
    list.items.resize(keep);
    list.holes = 0;
    return true;
}

void World::CompactComponents() {
    // The index walks each of its lists along the new one: the same amortised share.
    if (Compact(components_, -1))
        typeIndex_.Renumber(components_.items);
}

void World::QueueStart(Component& component) {
    startQueue_.push_back(&component);
}

void World::DeferActivation(bool defer) {
    if (defer) {
        // Calls nest: only the release that brings the depth back to 0 activates anything.
        ++deferDepth_;
        return;
    }
    assert(deferDepth_ > 0);
    if (--deferDepth_ > 0)
        return;
    // Index loop: OnCreate/OnEnable may add components (they activate at once, as depth is 0).
    std::vector<Component*> batch;
    batch.swap(deferred_);
    // A hook of the batch may destroy objects (a duplicate single instance removing itself in
    // OnCreate): outside a frame that would free components the batch still holds, so those
    // destroys wait until the batch is done.
    const bool outer = !activatingBatch_;
    activatingBatch_ = true;
    for (Component* c : batch) {
        // An earlier hook in the batch may have unregistered this one.
        if (c->registered_)
            c->RefreshActivation();
    }
    // A hook may run a nested batch of its own; only the outermost releases the waiting destroys.
    // Within a frame they are left to the end of Step.
    if (outer) {
        activatingBatch_ = false;
        if (!inFrame_)
            ProcessDestroys();
    }
}

void World::DiscardDeferred(Scene& scene) {
    // The scene never activated: no hook ran, so its components are just forgotten.
    scene.Compact();
    for (auto& o : scene.objects_) {
        if (!o)
            continue;
        for (auto& c : o->components_)
            Unregister(*c);
    }
    // The queues must be filtered before objects_ is cleared, as the test reads each component
    // through its pointer.
    std::erase_if(deferred_, [](Component* c) { return !c->registered_; });
    std::erase_if(startQueue_, [](Component* c) { return !c->registered_; });
    CompactComponents();
    scene.objects_.clear();
}

void World::RunStarts() {
    // The size is read anew each round, so components queued by an OnStart hook start in this same
    // pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        // An inactive component leaves the queue without being started.
        if (c->started_ || !c->IsActiveAndEnabled())
            continue;
        c->started_ = true;
        if (c->Hooks() & HOOK_START)
            c->OnStart();
    }
    startQueue_.clear();
}

void World::RunHook(HookList list, void (Component::*hook)()) {
    Compact(hookLists_[list], list);  // the one moment nobody walks this list
    auto& components = hookLists_[list].items;
    const std::size_t count = components.size();  // components added meanwhile wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // Read from the list at its turn, so a component unregistered by an earlier hook shows up
        // as null. One not yet started is passed over until RunStarts has reached it.
        Component* c = components[i];
        if (c != nullptr && c->started_ && c->IsActiveAndEnabled())
            (c->*hook)();
    }
}

void World::Step(float frameDelta) {
    // NaN, infinite and negative times become 0: the frame still runs and counts, but no time
    // passes.
    if (!(frameDelta >= 0.0f) || !std::isfinite(frameDelta))
        frameDelta = 0.0f;
    inFrame_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = frameDelta;
    time_.realTime += frameDelta;
    const float scaled = frameDelta * time_.timeScale;
    time_.deltaTime = scaled;
    time_.gameTime += scaled;

    for (auto& s : systems_)
        s->BeginFrame();
    // Newcomers start before the physics steps so that they take part in them; the second
    // RunStarts below catches those added during the steps, ahead of their first OnFrame.
    RunStarts();

    physicsAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (physicsAccumulator_ + 1e-7 >= step && steps < maxPhysicsStepsPerFrame) {
        // The remainder carries over: from an empty accumulator, a 0.05 s frame with 0.02 s steps
        // runs two and keeps 0.01 s for the next frame.
        physicsAccumulator_ -= step;
        ++steps;
        // While this is set, Time::GameTime reads fixedTime and DeltaTime gives the step interval.
        // Both are put back after each step, so the frame hooks see frame time.
        time_.inPhysicsStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        for (auto& s : systems_)
            s->BeginPhysicsStep();
        // Hooks and waiting routines go before the simulation, so what they change takes effect in
        // this step.
        RunHook(LIST_PHYSICS, &Component::OnPhysicsStep);
        routines_.ResumePhysicsStep();
        for (auto& s : systems_)
            s->PhysicsStep(time_.fixedDeltaTime);
        for (auto& s : systems_)
            s->EndPhysicsStep();
        time_.inPhysicsStep = false;
        time_.deltaTime = scaled;
    }
    // Drops the backlog when the cap was reached, since otherwise a slow frame would load the next
    // ones with ever more steps. With a cap of 3 and 0.02 s steps, a 0.1 s frame runs 3 and
    // discards the remaining 0.04 s; fixedTime then jumps to gameTime to stay level.
    if (steps == maxPhysicsStepsPerFrame && physicsAccumulator_ > step) {
        physicsAccumulator_ = 0.0;
        time_.fixedTime = time_.gameTime;
    }

    RunStarts();
    RunHook(LIST_FRAME, &Component::OnFrame);
    routines_.ResumeFrame(time_.frameCount, time_.gameTime);
    for (auto& s : systems_)
        s->AnimationPass();
    RunHook(LIST_LATE, &Component::OnLateFrame);
    for (auto& s : systems_)
        s->Render();
    for (auto& s : systems_)
        s->BeginGUI();
    RunHook(LIST_GUI, &Component::OnGUI);
    for (auto& s : systems_)
        s->EndGUI();
    routines_.ResumeEndOfFrame();
    ProcessDestroys();
    // Cleared before the pending load, so that destroys asked for from here on need not wait for
    // another frame's end.
    inFrame_ = false;
    scenes_.ProcessPendingLoad();
    for (auto& s : systems_)
        s->EndFrame();
    if (warmUpAfterFrame_) {
        warmUpAfterFrame_ = false;
        WarmUp();
    }
}

void World::Run(float seconds, float frameDelta) {
    assert(frameDelta > 0.0f);
    // Stopping half a frame early absorbs rounding in the summed time: 1 s in frames of 0.25 s
    // ends at 0.875, which gives exactly 4 frames.
    const double end = time_.realTime + seconds - frameDelta * 0.5;
    while (time_.realTime < end)
        Step(frameDelta);
}

void World::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || object->IsDestroyRequested())
        return;
    // A transform cannot go alone, so its whole scene object is destroyed.
    if (auto* t = dynamic_cast<Transform*>(object))
        object = &t->GetSceneObject();
    // Zero stands for "now". A delayed object is not marked yet, so it stays findable and keeps
    // getting its hooks until it is due, and a later call without delay can still destroy it
    // sooner.
    const double at = delaySeconds > 0.0f ? time_.gameTime + delaySeconds : 0.0;
    if (at == 0.0)
        object->MarkDestroyRequested();
    pendingDestroys_.push_back({object->Token(), at});
    if (!inFrame_ && !processingDestroys_ && !activatingBatch_ && at == 0.0)
        ProcessDestroys();
}

void World::ProcessDestroys() {
    if (pendingDestroys_.empty() || processingDestroys_)
        return;
    processingDestroys_ = true;
    // Objects first collected, then torn down: a destroy hook may ask for more destroys, which
    // join the next pass.
    for (int pass = 0; pass < 8 && !pendingDestroys_.empty(); ++pass) {
        // Sorts the queue in one sweep: entries whose object is already gone are dropped, those
        // not yet due move to the front and stay, and the due ones form the batch. Requests still
        // left after eight passes wait for the next call.
        destroyBatch_.clear();
        std::size_t keep = 0;
        for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
            PendingDestroy& p = pendingDestroys_[i];
            if (!p.token->target)
                continue;
            if (p.at > time_.gameTime) {
                pendingDestroys_[keep++] = std::move(p);
                continue;
            }
            destroyBatch_.push_back(p.token);
        }
        pendingDestroys_.resize(keep);
        if (destroyBatch_.empty())
            break;
        // The whole batch is marked before the first teardown, so a hook that looks up objects
        // does not find one about to go.
        for (std::size_t i = 0; i < destroyBatch_.size(); ++i) {
            destroyBatch_[i]->target->MarkDestroyRequested();
        }
        // Tokens, not pointers: tearing down a parent takes its children along, and their tokens
        // then read null.
        for (auto& token : destroyBatch_) {
            if (token->target)
                DestroyNow(*token->target);
        }
    }
    destroyBatch_.clear();
    processingDestroys_ = false;
}

void World::DestroyNow(Object& object) {
    std::vector<SceneObject*> tree;
    if (auto* component = dynamic_cast<Component*>(&object)) {
        TearDown(tree, component);
        return;
    }
    auto& root = static_cast<SceneObject&>(object);
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (Transform* child : o.GetTransform().Children())
            self(self, child->GetSceneObject());
    };
    collect(collect, root);
    TearDown(tree, nullptr);
}

void World::TearDown(std::vector<SceneObject*>& tree, Component* single) {
    auto finish = [&](Component& c) {
        // Routines stop first, so none resumes on a dying component. OnDisable goes only to a
        // component that was enabled and OnDestroy only to one that was created; unregistering
        // comes last.
        routines_.StopAll(c);
        c.MarkDestroyRequested();
        if (c.wasEnabled_) {
            c.wasEnabled_ = false;
            c.OnDisable();
        }
        if (c.created_ && dynamic_cast<Transform*>(&c) == nullptr)
            c.OnDestroy();
        Unregister(c);
    };
    if (single) {
        finish(*single);
    } else {
        // Hooks run for the whole tree before any object is freed, so they can still reach their
        // parents and children. The component count is read anew each round because a hook may add
        // one.
        for (SceneObject* o : tree) {
            o->MarkDestroyRequested();
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                finish(*o->components_[i]);
        }
    }
    // The start and deferral queues hold this frame's newcomers only.
    if (!startQueue_.empty())
        std::erase_if(startQueue_, [](Component* c) { return !c->registered_; });
    // Must happen before the objects are freed below, as the filter looks into the components.
    if (!deferred_.empty())
        std::erase_if(deferred_, [](Component* c) { return !c->registered_; });
    CompactComponents();
    if (single) {
        single->owner_->RemoveComponent(single);
        return;
    }
    SceneObject* root = tree.front();
    // Takes the tree off a surviving parent, which would otherwise keep a pointer to a freed
    // child.
    root->GetTransform().DetachFromParent();
    // The tree lists parents before children, so going backwards frees the children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        Scene* scene = o->GetScene();
        if (!scene)
            continue;
        if (std::unique_ptr<SceneObject> doomed = scene->Release(*o))
            doomed->Expire();
    }
}

void World::DestroySceneNow(Scene& scene) {
    std::vector<SceneObject*> roots;
    scene.RootObjects(roots);  // closes the holes up first
    // Roots already marked for destruction must go with the scene too.
    for (auto& o : scene.objects_) {
        if (o && o->GetTransform().GetParent() == nullptr && o->IsDestroyRequested())
            roots.push_back(o.get());
    }
    // All trees in one teardown: each teardown filters the world's component lists once, so a
    // teardown per root made a scene of many roots quadratic.
    std::vector<SceneObject*> tree;
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        tree.push_back(&o);
        for (Transform* child : o.GetTransform().Children())
            self(self, child->GetSceneObject());
    };
    for (SceneObject* root : roots)
        collect(collect, *root);
    if (!tree.empty())
        TearDown(tree, nullptr);
}

void World::NotifySceneLoaded(Scene& scene) {
    // Systems learn of the scene before they are asked to warm up for it.
    for (auto& s : systems_)
        s->SceneLoaded(scene);
    WarmUp();
    // Again after the scene's first frame: what its OnStart hooks spawned (a player, props).
    warmUpAfterFrame_ = true;
}

void World::WarmUp() {
    for (auto& s : systems_)
        s->WarmUp();
}

void World::Quit() {
    for (std::size_t i = 0; i < components_.items.size(); ++i) {
        Component* c = components_.items[i];
        // Disabled components are told as well; only those never created are left out.
        if (c != nullptr && (c->Hooks() & HOOK_QUIT) && c->created_)
            c->OnQuit();
    }
}

SceneObject* World::Find(std::string_view path) const {
    for (Scene* s : {&const_cast<World*>(this)->scenes_.ActiveScene(),
                     &const_cast<World*>(this)->scenes_.PersistentScene()}) {
        // A path with a slash is resolved from the scene's hierarchy, while a plain name is
        // compared with all its objects at any depth. The active scene is searched before the
        // persistent one.
        if (path.find('/') != std::string_view::npos) {
            if (SceneObject* o = s->Find(path); o && o->ActiveInHierarchy())
                return o;
            continue;
        }
        for (const auto& o : s->Objects()) {
            if (o->Name() == path && !o->IsDestroyRequested() && o->ActiveInHierarchy())
                return o.get();
        }
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (Scene* s : {&const_cast<World*>(this)->scenes_.ActiveScene(),
                     &const_cast<World*>(this)->scenes_.PersistentScene()}) {
        for (const auto& o : s->Objects()) {
            if (o->CompareTag(tag) && !o->IsDestroyRequested() && o->ActiveInHierarchy())
                return o.get();
        }
    }
    return nullptr;
}

}  // namespace engine
