// The lifecycle rules: Awake once when first active in the hierarchy (even when disabled),
// OnEnable / OnDisable whenever "active and enabled" changes, Start before the first Update, and
// destruction in two sweeps (OnDisable over the subtree, then OnDestroy children first). The
// per-frame dispatch walks one contiguous list of behaviour pointers; entries that stop running
// are left as tombstones and swept out between phases, so a walk never skips or repeats anyone.
#include "core/LifecycleDriver.h"

#include <algorithm>
#include <iterator>

#include "async/CoroutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

struct PendingStart {
    MonoBehaviour* behaviour;
    std::shared_ptr<detail::ObjectAnchor> anchor;
};

struct DelayedDestroy {
    Ref<Object> target;
    float due;
};

// One entry of the per-frame dispatch list. `running` is the behaviour while it is started,
// active and enabled, else null; the walk reads only this and `skip` (the phases whose method the
// behaviour does not override), so it touches no object it does not call. `owner` is null once
// the behaviour is gone.
struct DispatchSlot {
    MonoBehaviour* owner;
    MonoBehaviour* running;
    uint8_t skip = 0;
};

struct DriverState {
    std::vector<DispatchSlot> dispatch;
    bool dispatchDirty = false;
    int dispatching = 0;

    std::vector<PendingStart> starts;
    std::vector<PendingStart> startBatch;  // reused between frames

    std::vector<Ref<Object>> destroys;  // end of this frame
    std::vector<DelayedDestroy> delayed;
    int destroying = 0;                       // depth of destructions under way
    std::vector<Ref<Object>> nestedDestroys;  // asked for during a destruction

    int wakeDepth = 0;
    std::vector<Ref<Component>> deferredWakes;
    std::vector<Ref<GameObject>> deferredRoots;
};

DriverState& State() {
    static DriverState* state = new DriverState();
    return *state;
}

struct DispatchGuard {
    DriverState& s;
    explicit DispatchGuard(DriverState& st) : s(st) { ++s.dispatching; }
    ~DispatchGuard() { --s.dispatching; }
};

std::vector<Ref<Component>> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Ref<Component>> out;
    for (GameObject* go : objects)
        for (auto& c : go->components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

// ---- waking and enabling --------------------------------------------------------------------

void LifecycleDriver::Attached(Component* c) {
    auto anchor = c->anchor();
    Guarded(c, [c] { c->OnAttached(); });
    if (anchor->target) Reconcile(c);
}

void LifecycleDriver::Reconcile(Component* c) {
    if (!c || c->destroying_) return;
    DriverState& s = State();
    if (s.wakeDepth > 0) {
        if (!c->wakeDeferred_) {
            c->wakeDeferred_ = true;
            s.deferredWakes.emplace_back(c);
        }
        return;
    }
    const auto anchor = c->anchor();
    auto* behaviour = ComponentAs<Behaviour>(c);
    auto* mb = ComponentAs<MonoBehaviour>(c);
    // Each callback may change the state again; loop until what was delivered matches it.
    while (anchor->target && !c->destroying_) {
        const GameObject* go = c->gameObject_;
        const bool active = go && go->activeInHierarchy_ && !go->destroying_;
        if (active && mb && !mb->awoken_) {
            mb->awoken_ = true;
            Guarded(mb, [mb] { mb->Awake(); });
            continue;
        }
        const bool want = active && (!behaviour || behaviour->enabled_);
        if (want == c->enabledNotified_) return;
        Deliver(c, want);
    }
}

void LifecycleDriver::Deliver(Component* c, bool enable) {
    const auto anchor = c->anchor();
    auto* mb = ComponentAs<MonoBehaviour>(c);
    c->enabledNotified_ = enable;
    if (enable) {
        if (mb) {
            if (mb->started_)
                SetRunning(mb, true);
            else
                QueueStart(mb);
        }
        Guarded(c, [c] { c->OnComponentEnabledChanged(true); });
        if (mb && anchor->target) Guarded(mb, [mb] { mb->OnEnable(); });
    } else {
        if (mb) {
            SetRunning(mb, false);
            Guarded(mb, [mb] { mb->OnDisable(); });
        }
        if (anchor->target) Guarded(c, [c] { c->OnComponentEnabledChanged(false); });
    }
}

void LifecycleDriver::HierarchyChanged(GameObject* go) {
    const Transform* parent = go->transform_ ? go->transform_->parent_ : nullptr;
    const bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == go->activeInHierarchy_) return;
    // Flags of the whole subtree first, so callbacks see a consistent hierarchy.
    std::vector<GameObject*> changed;
    struct Walk {
        static void Set(GameObject* o, bool value, std::vector<GameObject*>& out) {
            o->activeInHierarchy_ = value;
            out.push_back(o);
            for (Transform* child : o->transform_->children_)
                if (child->gameObject()->activeSelf_) Set(child->gameObject(), value, out);
        }
    };
    Walk::Set(go, now, changed);
    const auto components = ComponentsOf(changed);
    for (const auto& c : components)
        if (c) Reconcile(c.get());
    if (!now) {
        // Routines of an inactive object stop (a merely disabled behaviour keeps its own).
        for (const auto& c : components)
            if (auto* mb = ComponentAs<MonoBehaviour>(c.get())) CoroutineScheduler::StopAllFor(mb);
    }
}

LifecycleDriver::WakeScope::WakeScope() {
    ++State().wakeDepth;
}

LifecycleDriver::WakeScope::~WakeScope() {
    DriverState& s = State();
    if (--s.wakeDepth > 0) {
        s.deferredRoots.insert(s.deferredRoots.end(), roots_.begin(), roots_.end());
        return;
    }
    std::vector<Ref<GameObject>> roots = std::move(roots_);
    roots.insert(roots.end(), s.deferredRoots.begin(), s.deferredRoots.end());
    s.deferredRoots.clear();
    std::vector<Ref<Component>> rest = std::move(s.deferredWakes);
    s.deferredWakes.clear();
    auto wake = [](const Ref<Component>& c) {
        if (!c) return;
        c->wakeDeferred_ = false;
        Reconcile(c.get());
    };
    for (const auto& root : roots) {
        if (!root) continue;
        std::vector<GameObject*> tree;
        CollectSubtree(root.get(), tree);
        for (const auto& c : ComponentsOf(tree)) wake(c);
    }
    for (const auto& c : rest) wake(c);
}

// ---- frame phases -----------------------------------------------------------------------------

void LifecycleDriver::QueueStart(MonoBehaviour* mb) {
    if (mb->startQueued_) return;
    mb->startQueued_ = true;
    State().starts.push_back({mb, mb->anchor()});
}

void LifecycleDriver::RunStarts() {
    DriverState& s = State();
    // Starts that create objects queue more; those start in this same pass.
    while (!s.starts.empty()) {
        s.startBatch.swap(s.starts);
        for (size_t i = 0; i < s.startBatch.size(); ++i) {
            PendingStart& e = s.startBatch[i];
            if (!e.anchor->target) continue;
            MonoBehaviour* mb = e.behaviour;
            mb->startQueued_ = false;
            // A behaviour disabled since it was queued starts when it is next enabled.
            if (mb->started_ || !mb->enabledNotified_ || mb->destroying_) continue;
            mb->started_ = true;
            Guarded(mb, [mb] { mb->Start(); });
            if (e.anchor->target && mb->enabledNotified_ && !mb->destroying_) SetRunning(mb, true);
        }
        s.startBatch.clear();
    }
}

void LifecycleDriver::SetRunning(MonoBehaviour* mb, bool running) {
    DriverState& s = State();
    if (mb->runSlot_ >= 0) {
        // Kept listed while stopped: re-enabled within the frame, it keeps its turn.
        s.dispatch[static_cast<size_t>(mb->runSlot_)].running = running ? mb : nullptr;
        if (!running) s.dispatchDirty = true;
    } else if (running) {
        mb->runSlot_ = static_cast<int32_t>(s.dispatch.size());
        s.dispatch.push_back({mb, mb, mb->notOverridden_});
    }
}

void LifecycleDriver::Unlist(MonoBehaviour* mb) {
    DriverState& s = State();
    if (mb->runSlot_ >= 0) {
        s.dispatch[static_cast<size_t>(mb->runSlot_)] = {nullptr, nullptr, 0};
        mb->runSlot_ = -1;
        s.dispatchDirty = true;
    }
}

void LifecycleDriver::Compact() {
    DriverState& s = State();
    if (!s.dispatchDirty || s.dispatching > 0) return;
    size_t out = 0;
    for (const DispatchSlot& slot : s.dispatch) {
        if (!slot.owner) continue;
        if (!slot.running) {
            slot.owner->runSlot_ = -1;
            continue;
        }
        slot.owner->runSlot_ = static_cast<int32_t>(out);
        s.dispatch[out++] = slot;
    }
    s.dispatch.resize(out);
    s.dispatchDirty = false;
}

void LifecycleDriver::NotOverridden(MonoBehaviour* mb, uint8_t phase) {
    DriverState& s = State();
    mb->notOverridden_ |= phase;
    if (mb->runSlot_ >= 0 && static_cast<size_t>(mb->runSlot_) < s.dispatch.size())
        s.dispatch[static_cast<size_t>(mb->runSlot_)].skip |= phase;
}

template <void (MonoBehaviour::*Callback)(), uint8_t Phase>
void LifecycleDriver::Dispatch() {
    Compact();
    DriverState& s = State();
    DispatchGuard guard(s);
    std::vector<DispatchSlot>& list = s.dispatch;
    // Behaviours listed during the walk start next time; the list may grow (and move) meanwhile,
    // so entries are read by index.
    const size_t n = list.size();
    constexpr size_t kAhead = 16;  // objects are scattered: fetch a few calls ahead
    size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (i + kAhead < n) __builtin_prefetch(list[i + kAhead].running);
                const DispatchSlot& slot = list[i];
                if (MonoBehaviour* mb = slot.running; mb && !(slot.skip & Phase)) (mb->*Callback)();
            }
        } catch (const std::exception& e) {
            Debug::LogException(e, list[i].owner);
            ++i;
        } catch (...) {
            Debug::LogException("unknown exception", list[i].owner);
            ++i;
        }
    }
}

void LifecycleDriver::RunFixedUpdate() {
    Dispatch<&MonoBehaviour::FixedUpdate, kFixedUpdatePhase>();
}
void LifecycleDriver::RunUpdate() {
    Dispatch<&MonoBehaviour::Update, kUpdatePhase>();
}
void LifecycleDriver::RunLateUpdate() {
    Dispatch<&MonoBehaviour::LateUpdate, kLateUpdatePhase>();
    Compact();
}

size_t LifecycleDriver::DispatchCount() {
    size_t n = 0;
    for (const DispatchSlot& slot : State().dispatch) n += slot.running != nullptr;
    return n;
}

namespace {
template <class F>
void ForEachEnabledBehaviour(F&& fn) {
    ObjectRegistry::ForEach([&](Object* o) {
        if (auto* mb = dynamic_cast<MonoBehaviour*>(o); mb && mb->isActiveAndEnabled())
            LifecycleDriver::Guarded(mb, [&] { fn(mb); });
    });
}
}  // namespace

void LifecycleDriver::BroadcastPause(bool paused) {
    ForEachEnabledBehaviour([paused](MonoBehaviour* mb) { mb->OnApplicationPause(paused); });
}
void LifecycleDriver::BroadcastFocus(bool focused) {
    ForEachEnabledBehaviour([focused](MonoBehaviour* mb) { mb->OnApplicationFocus(focused); });
}
void LifecycleDriver::BroadcastQuit() {
    ForEachEnabledBehaviour([](MonoBehaviour* mb) { mb->OnApplicationQuit(); });
}

// ---- destruction --------------------------------------------------------------------------

void LifecycleDriver::QueueDestroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("A Transform can't be destroyed on its own; destroy its game object instead", obj);
        return;
    }
    DriverState& s = State();
    if (delaySeconds > 0.0f) {
        s.delayed.push_back({Ref<Object>(obj), Time::time() + delaySeconds});
        return;
    }
    if (obj->IsDestroyPending()) return;
    obj->MarkDestroyPending();
    s.destroys.emplace_back(obj);
}

void LifecycleDriver::DestroyNow(Object* obj) {
    if (!obj) return;
    DriverState& s = State();
    if (s.destroying > 0) {
        // Freeing now could pull the memory from under the callback that asked; it goes as soon
        // as the destruction under way ends.
        obj->MarkDestroyPending();
        s.nestedDestroys.emplace_back(obj);
        return;
    }
    ++s.destroying;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c))
            Debug::LogError("A Transform can't be destroyed on its own; destroy its game object instead", c);
        else
            DestroyComponent(c);
    } else {
        // Assets stay owned by the resource cache; their handles read absent from now on.
        obj->MarkDestroyPending();
        ObjectRegistry::Remove(obj);
    }
    --s.destroying;
    if (s.destroying == 0 && !s.nestedDestroys.empty()) {
        std::vector<Ref<Object>> nested = std::move(s.nestedDestroys);
        s.nestedDestroys.clear();
        for (const auto& r : nested)
            if (r) DestroyNow(r.get());
    }
}

void LifecycleDriver::ProcessDestroys() {
    DriverState& s = State();
    if (!s.delayed.empty()) {
        const float now = Time::time();
        std::erase_if(s.delayed, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.due > now) return false;
            if (!d.target->IsDestroyPending()) {
                d.target->MarkDestroyPending();
                s.destroys.push_back(d.target);
            }
            return true;
        });
    }
    while (!s.destroys.empty()) {
        std::vector<Ref<Object>> batch = std::move(s.destroys);
        s.destroys.clear();
        for (const auto& r : batch)
            if (r) DestroyNow(r.get());
    }
    Compact();
}

// Routines (those started from OnDestroy too) and pending Invoke calls of a behaviour that goes:
// its memory may soon hold another behaviour.
void LifecycleDriver::ForgetScheduled(MonoBehaviour* mb) {
    CoroutineScheduler::StopAllFor(mb);
    CoroutineScheduler::CancelInvoke(mb, std::nullopt);
}

bool LifecycleDriver::Destroying() {
    return State().destroying > 0;
}

void LifecycleDriver::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform_->children_) CollectSubtree(child->gameObject(), out);
}

void LifecycleDriver::CollectPostOrder(GameObject* go, std::vector<GameObject*>& out) {
    for (Transform* child : go->transform_->children_) CollectPostOrder(child->gameObject(), out);
    out.push_back(go);
}

void LifecycleDriver::DestroyGameObject(GameObject* go) {
    if (go->destroying_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* o : tree) {
        o->destroying_ = true;
        o->MarkDestroyPending();
        for (auto& c : o->components_) c->MarkDestroyPending();
    }
    // The subtree can no longer change shape (re-parenting and adding components refuse a
    // destroying object), so plain pointers stay valid through the callbacks below.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledNotified_) Deliver(c, false);
            if (auto* mb = ComponentAs<MonoBehaviour>(c)) CoroutineScheduler::StopAllFor(mb);
        }
    std::vector<GameObject*> post;
    CollectPostOrder(go, post);
    for (GameObject* o : post)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* mb = ComponentAs<MonoBehaviour>(o->components_[i].get()); mb && mb->awoken_) {
                mb->awoken_ = false;
                Guarded(mb, [mb] { mb->OnDestroy(); });
            }
    if (Transform* parent = go->transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), go->transform_));
        go->transform_->parent_ = nullptr;
        go->transform_->InvalidateWorld();
    } else {
        RemoveRoot(go);
    }
    for (GameObject* o : post) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (auto* mb = ComponentAs<MonoBehaviour>(c)) {
                ForgetScheduled(mb);
                Unlist(mb);
            }
            Guarded(c, [c] { c->OnBeforeDestroy(); });
        }
        for (auto& c : o->components_) ObjectRegistry::Remove(c.get());
        ObjectRegistry::Remove(o);
    }
    for (GameObject* o : post) FreeObject(o);
}

void LifecycleDriver::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->destroying_ || (go && go->destroying_)) return;
    c->destroying_ = true;
    c->MarkDestroyPending();
    auto* mb = ComponentAs<MonoBehaviour>(c);
    if (c->enabledNotified_) Deliver(c, false);
    if (mb) {
        CoroutineScheduler::StopAllFor(mb);
        if (mb->awoken_) {
            mb->awoken_ = false;
            Guarded(mb, [mb] { mb->OnDestroy(); });
        }
        ForgetScheduled(mb);
        Unlist(mb);
    }
    Guarded(c, [c] { c->OnBeforeDestroy(); });
    ObjectRegistry::Remove(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        if (ComponentAs<MonoBehaviour>(c)) --go->monoBehaviours_;
        list.erase(it);
    }
}

// ---- scene ownership ------------------------------------------------------------------------

void LifecycleDriver::AdoptRoot(Scene* scene, std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->scene_ = scene;
    raw->sceneSlot_ = scene->objects_.size();
    scene->objects_.push_back(std::move(go));
    scene->roots_.push_back(raw);
}

void LifecycleDriver::MoveSubtree(GameObject* go, Scene* scene) {
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* o : tree) {
        Scene* from = o->scene_;
        if (from == scene) continue;
        auto& objects = from->objects_;
        std::unique_ptr<GameObject> owned = std::move(objects[o->sceneSlot_]);
        if (o->sceneSlot_ + 1 != objects.size()) {
            objects[o->sceneSlot_] = std::move(objects.back());
            objects[o->sceneSlot_]->sceneSlot_ = o->sceneSlot_;
        }
        objects.pop_back();
        o->scene_ = scene;
        o->sceneSlot_ = scene->objects_.size();
        scene->objects_.push_back(std::move(owned));
    }
}

void LifecycleDriver::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    // Searched from the end: a root let go of is most often one just adopted (a copy's children).
    auto& roots = go->scene_->roots_;
    auto it = std::find(roots.rbegin(), roots.rend(), go);
    if (it != roots.rend()) roots.erase(std::next(it).base());
}

void LifecycleDriver::AddRoot(GameObject* go, int index) {
    auto& roots = go->scene_->roots_;
    if (index < 0 || static_cast<size_t>(index) >= roots.size())
        roots.push_back(go);
    else
        roots.insert(roots.begin() + index, go);
}

void LifecycleDriver::FreeObject(GameObject* go) {
    Scene* scene = go->scene_;
    auto& objects = scene->objects_;
    const size_t slot = go->sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects[slot]);
    if (slot + 1 != objects.size()) {
        objects[slot] = std::move(objects.back());
        objects[slot]->sceneSlot_ = slot;
    }
    objects.pop_back();
    owned.reset();
}

void LifecycleDriver::DestroySceneObjects(Scene* scene) {
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (const auto& root : roots)
        if (root) DestroyNow(root.get());
    // Objects a callback created in this scene while it was going go too.
    while (!scene->roots_.empty() && State().destroying == 0) DestroyNow(scene->roots_.front());
}

void LifecycleDriver::Reset() {
    DriverState& s = State();
    s.dispatch.clear();
    s.dispatchDirty = false;
    s.starts.clear();
    s.startBatch.clear();
    s.destroys.clear();
    s.delayed.clear();
    s.nestedDestroys.clear();
    s.deferredWakes.clear();
    s.deferredRoots.clear();
}

}  // namespace engine
