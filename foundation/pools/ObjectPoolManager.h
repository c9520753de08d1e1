// ObjectPoolManager: the scene-wide pool of inactive copies of template objects (particle
// effects and the like), one RoundRobinPool per template. Get hands a copy out placed and active,
// Release takes it back inactive. A manager scene object (found or created on first use); the
// pools and their copies belong to its scene and end with it. Main thread only.
// PoolReturnOnParticleStop hands its effect copy back when the copy's particle system stops.
#pragma once

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Transform.h"
#include "foundation/pools/RoundRobinPool.h"
#include "foundation/util/SafeInstancedManager.h"

// Engine handles keyed by the identity of their object (a destroyed copy stays a distinct key).
struct RefIdentityHash {
    size_t operator()(const engine::Ref<engine::GameObject>& r) const noexcept {
        return std::hash<const void*>()(r.identity());
    }
};
struct RefIdentityEqual {
    bool operator()(const engine::Ref<engine::GameObject>& a,
                    const engine::Ref<engine::GameObject>& b) const noexcept {
        return a.identity() == b.identity();
    }
};

class ObjectPoolManager : public SafeInstancedManager<ObjectPoolManager> {
public:
    using Pool = RoundRobinPool<engine::Ref<engine::GameObject>, RefIdentityHash, RefIdentityEqual>;

    // A second pool for one template.
    class PoolExistsError : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    // Static forms: on the scene's manager.
    static void CreatePool(engine::GameObject* prefab, int initialSize, engine::Transform* parent = nullptr);
    static engine::GameObject* Get(engine::GameObject* prefab, engine::Vector3 position,
                                   engine::Quaternion rotation);
    static engine::GameObject* Get(engine::GameObject* prefab);
    static void Release(engine::GameObject* copy);
    static void LogStatus();

    // Instance forms, for a manager held directly.
    void CreatePoolHere(engine::GameObject* prefab, int initialSize, engine::Transform* parent = nullptr);
    engine::GameObject* GetHere(engine::GameObject* prefab, engine::Vector3 position,
                                engine::Quaternion rotation);
    void ReleaseHere(engine::GameObject* copy);
    void LogStatusHere() const;

    void Update() override;

    bool logStatus = false;
    engine::Ref<engine::Transform> root;

private:
    struct TemplatePool {
        engine::Ref<engine::GameObject> prefab;
        std::string prefabName;
        std::unique_ptr<Pool> pool;
    };
    TemplatePool* FindPool(const engine::GameObject* prefab);

    // In creation order, which is the order of the status log.
    std::vector<TemplatePool> poolsByTemplate;
    std::unordered_map<engine::Ref<engine::GameObject>, Pool*, RefIdentityHash, RefIdentityEqual> poolsByCopy;
    bool statusDirty = false;
};

class PoolReturnOnParticleStop : public engine::MonoBehaviour {
public:
    void OnParticleSystemStopped() override;
};
