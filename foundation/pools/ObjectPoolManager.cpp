/*
 * Keeps two lookups: template to pool, used when handing out, and copy to pool, used when taking
 * back. GetHere finds or creates the template's pool, takes a copy and records it in poolsByCopy;
 * ReleaseHere uses that record to return the copy and then removes it. The static forms forward to
 * the scene's manager. Changes set statusDirty, which Update turns into at most one status log per
 * frame.
 */
#include "foundation/pools/ObjectPoolManager.h"

#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(ObjectPoolManager, "ObjectPoolManager", engine::MonoBehaviour) {
    type.Field("logStatus", &ObjectPoolManager::logStatus).Field("root", &ObjectPoolManager::root);
}
ENGINE_REGISTER(PoolReturnOnParticleStop, "PoolReturnOnParticleStop", engine::MonoBehaviour) {}

using engine::GameObject;
using engine::Ref;

// The result points into poolsByTemplate and is invalid once a pool is added. The Pool itself sits
// behind a unique_ptr, so the Pool pointers in poolsByCopy survive that growth.
ObjectPoolManager::TemplatePool* ObjectPoolManager::FindPool(const GameObject* prefab) {
    for (TemplatePool& entry : poolsByTemplate)
        if (entry.prefab.get() == prefab) return &entry;
    return nullptr;
}

void ObjectPoolManager::CreatePoolHere(GameObject* prefab, int initialSize, engine::Transform* parent) {
    if (!prefab) {
        engine::Debug::LogError("ObjectPoolManager.CreatePool: no template object given", this);
        return;
    }
    if (FindPool(prefab))
        throw PoolExistsError("Pool for prefab " + prefab->name() + " has already been created");
    Ref<GameObject> source(prefab);
    Ref<engine::Transform> poolParent(parent);
    Ref<ObjectPoolManager> self(this);
    // Runs initialSize times while the pool is built and again whenever it grows, possibly long
    // after this call, hence the captured Refs and the tests on them.
    auto factory = [source, poolParent, self]() -> Ref<GameObject> {
        if (!source) return Ref<GameObject>();
        GameObject* copy = engine::Object::Instantiate(source.get());
        if (self && self->root) copy->transform()->SetParent(self->root.get(), true);
        // Applied after root, so a parent given for the pool wins over the shared one.
        if (poolParent) copy->transform()->SetParent(poolParent.get(), false);
        copy->SetActive(false);
        return Ref<GameObject>(copy);
    };
    // The name is stored beside the handle so that the status log never has to read the template.
    poolsByTemplate.push_back(
        TemplatePool{source, prefab->name(), std::make_unique<Pool>(factory, initialSize)});
    statusDirty = true;
}

GameObject* ObjectPoolManager::GetHere(GameObject* prefab, engine::Vector3 position,
                                       engine::Quaternion rotation) {
    if (!prefab) {
        engine::Debug::LogError("ObjectPoolManager.Get: no template object given", this);
        return nullptr;
    }
    if (!FindPool(prefab)) CreatePoolHere(prefab, 1, nullptr);
    // Looked up again because CreatePoolHere may just have added the entry.
    Pool* pool = FindPool(prefab)->pool.get();
    Ref<GameObject> copy = pool->Get();
    if (!copy) {
        // A copy destroyed behind the pool's back (or a template gone) cannot be handed out.
        engine::Debug::LogError(
            "ObjectPoolManager.Get: a pooled copy of " + prefab->name() + " no longer exists", this);
        // Get has already marked the entry as in use; giving it back keeps the in-use count right,
        // since the caller receives null and has nothing to release.
        pool->Release(copy);
        return nullptr;
    }
    // Placed while still inactive, so the copy does not become active at its previous position.
    copy->transform()->SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    poolsByCopy[copy] = pool;
    statusDirty = true;
    return copy.get();
}

void ObjectPoolManager::ReleaseHere(GameObject* copy) {
    if (!copy) return;
    // Happens before the lookup, so an object no pool knows, or a copy released twice, is also
    // deactivated and then reported.
    copy->SetActive(false);
    auto it = poolsByCopy.find(Ref<GameObject>(copy));
    if (it == poolsByCopy.end()) {
        engine::Debug::LogWarning("No pool contains the object: " + copy->name(), this);
        return;
    }
    // Must precede the erase, because it->first is the key stored in the map and is passed by
    // reference.
    it->second->Release(it->first);
    poolsByCopy.erase(it);
    statusDirty = true;
}

void ObjectPoolManager::LogStatusHere() const {
    for (const TemplatePool& entry : poolsByTemplate)
        engine::Debug::Log("Object Pool for Prefab: " + entry.prefabName +
                               " In Use: " + std::to_string(entry.pool->InUseCount()) + " Total " +
                               std::to_string(entry.pool->Count()),
                           this);
}

void ObjectPoolManager::Update() {
    // The flag stays set while logStatus is off, so switching it on reports earlier changes at the
    // next Update. A pool of 3 with one copy out logs In Use: 1 Total 3.
    if (logStatus && statusDirty) {
        LogStatusHere();
        statusDirty = false;
    }
}

void ObjectPoolManager::CreatePool(GameObject* prefab, int initialSize, engine::Transform* parent) {
    instance()->CreatePoolHere(prefab, initialSize, parent);
}
GameObject* ObjectPoolManager::Get(GameObject* prefab, engine::Vector3 position,
                                   engine::Quaternion rotation) {
    return instance()->GetHere(prefab, position, rotation);
}
GameObject* ObjectPoolManager::Get(GameObject* prefab) {
    return instance()->GetHere(prefab, engine::Vector3::zero, engine::Quaternion::identity);
}
void ObjectPoolManager::Release(GameObject* copy) {
    instance()->ReleaseHere(copy);
}
void ObjectPoolManager::LogStatus() {
    instance()->LogStatusHere();
}

void PoolReturnOnParticleStop::OnParticleSystemStopped() {
    // Goes to the scene's manager, so the copy must have been handed out by that one to find its
    // pool.
    ObjectPoolManager::Release(gameObject());
}
