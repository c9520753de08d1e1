// LifecycleDriver: the engine-internal owner of every component's lifecycle state. It brings each
// component's delivered callbacks in line with its object's state (Awake, OnEnable, OnDisable),
// runs pending Starts, dispatches FixedUpdate / Update / LateUpdate over one contiguous list, and
// carries out destruction and scene ownership. Main thread only; state is process-wide and reset
// by Engine::Shutdown.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/diag/Debug.h"
#include "engine/diag/GuardedCall.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;

class LifecycleDriver {
public:
    // ---- waking and enabling ----------------------------------------------------------------
    // Called by GameObject::Attach after the component joined its object.
    static void Attached(Component* c);
    // Delivers what the component's state asks for: Awake once its object is active in the
    // hierarchy, OnEnable when also enabled, OnDisable when either stops. Re-checks after every
    // callback, since a callback may change the state again (or destroy the component).
    static void Reconcile(Component* c);
    // After activeSelf or the parent of `go` changed: updates activeInHierarchy of the subtree
    // and reconciles its components, parents before children.
    static void HierarchyChanged(GameObject* go);

    // While a scene is being built or a copy made, components wake only when the outermost
    // scope ends: the subtrees of `roots` first, in hierarchy order, then anything else deferred.
    class WakeScope {
    public:
        WakeScope();
        ~WakeScope();
        void WakeFirst(GameObject* root) { roots_.push_back(Ref<GameObject>(root)); }
        WakeScope(const WakeScope&) = delete;
        WakeScope& operator=(const WakeScope&) = delete;

    private:
        std::vector<Ref<GameObject>> roots_;
    };

    // ---- frame phases ---------------------------------------------------------------------------
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static size_t DispatchCount();  // behaviours in the dispatch list (tombstones excluded)
    // The base FixedUpdate / Update / LateUpdate report here: the behaviour does not override
    // that method, so the walks pass it by from now on.
    static constexpr uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
    static void NotOverridden(MonoBehaviour* mb, uint8_t phase);

    // Application events, in creation order, to every behaviour that is active and enabled.
    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    // ---- destruction ------------------------------------------------------------------------
    static void QueueDestroy(Object* obj, float delaySeconds);
    static void DestroyNow(Object* obj);
    // Carries out the destroys of this frame (and delayed ones now due), including those that
    // the OnDestroy callbacks ask for.
    static void ProcessDestroys();
    // True while OnDisable / OnDestroy callbacks of a destruction run.
    static bool Destroying();

    // ---- scene ownership -----------------------------------------------------------------------
    // Takes ownership of a new object as the last root of `scene`.
    static void AdoptRoot(Scene* scene, std::unique_ptr<GameObject> go);
    // Moves the subtree of `go` (object list only; roots are the caller's) into `scene`.
    static void MoveSubtree(GameObject* go, Scene* scene);
    static void RemoveRoot(GameObject* go);
    static void AddRoot(GameObject* go, int index = -1);
    // Destroys every object of the scene (OnDisable, then OnDestroy) and leaves it empty.
    static void DestroySceneObjects(Scene* scene);

    // ---- copies -----------------------------------------------------------------------------
    // Copies the subtree of `original` (see Object::Instantiate). With `position`/`rotation`, the
    // copy gets that world pose. `mapped`, when given, receives the copy of `want` (an object of
    // the template).
    static GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays,
                                   const Vector3* position = nullptr, const Quaternion* rotation = nullptr,
                                   const Object* want = nullptr, Ref<Object>* mapped = nullptr);

    // Calls fn, logging an exception that escapes it with `context` (when still alive).
    template <class F>
    static void Guarded(const Object* context, F&& fn) {
        GuardedCall(context, std::forward<F>(fn));
    }

    // Forgets every pending start, dispatch entry and destroy (Shutdown, after all objects went).
    static void Reset();

private:
    static void DestroyGameObject(GameObject* go);
    static void DestroyComponent(Component* c);
    static void Deliver(Component* c, bool enable);
    static void QueueStart(MonoBehaviour* mb);
    static void SetRunning(MonoBehaviour* mb, bool running);
    static void Unlist(MonoBehaviour* mb);
    static void ForgetScheduled(MonoBehaviour* mb);
    static void Compact();
    template <void (MonoBehaviour::*Callback)(), uint8_t Phase>
    static void Dispatch();
    static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    static void CollectPostOrder(GameObject* go, std::vector<GameObject*>& out);
    static void FreeObject(GameObject* go);
    static void RefreshActive(GameObject* go);
    struct CopyState;
    static GameObject* CloneNode(const GameObject* src, Scene* scene, CopyState& copy);
};

}  // namespace engine
