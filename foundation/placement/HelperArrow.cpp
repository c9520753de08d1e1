/*
 * Runs each arrow through a queue: Show builds an entry with its own copy of the template and
 * parks it in pendingEntries, and LateUpdate moves it to activeEntries, tests it, drops it or aims
 * it. Show is static and works on the instance set by Awake. HoverFollower is independent of this
 * and only copies another transform's movement.
 */
#include "foundation/placement/HelperArrow.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(HelperArrow, "HelperArrow", engine::MonoBehaviour) {
    type.Field("helperArrow", &HelperArrow::helperArrow).Field("disappearRadius", &HelperArrow::disappearRadius);
}
ENGINE_REGISTER(HoverFollower, "HoverFollower", engine::MonoBehaviour) {
    type.Field("hoverTransform", &HoverFollower::hoverTransform)
        .Field("keepOrientation", &HoverFollower::keepOrientation);
}

void HelperArrow::Awake() {
    instance = this;
    // The template stays hidden, which is why Show has to activate each copy it makes.
    if (helperArrow) helperArrow->SetActive(false);
}

void HelperArrow::Show(const std::string& id, engine::Transform* target, std::function<bool()> isComplete,
                       std::optional<engine::Color> color, std::function<void()> onComplete) {
    HelperArrow* host = instance.get();
    if (!host) return;
    for (const Entry& entry : host->activeEntries)
        if (entry.id == id) return;
    Entry entry;
    entry.id = id;
    entry.target = target;
    if (isComplete) {
        entry.isComplete = std::move(isComplete);
    } else {
        // The condition runs in later frames, when the target may be gone, so it holds a Ref and
        // tests it first. A missing target or player counts as not complete.
        engine::Ref<engine::Transform> goal = target;
        entry.isComplete = [goal] {
            PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
            return goal && player &&
                   engine::Vector3::Distance(goal->position(), player->transform()->position()) < 1;
        };
    }
    entry.onComplete = std::move(onComplete);
    // Without a template the entry is still queued, so its condition and callback work with no
    // arrow on screen.
    if (host->helperArrow) {
        engine::GameObject* arrow = engine::Object::Instantiate(host->helperArrow.get(), host->transform());
        arrow->SetActive(true);
        if (color)
            if (auto* renderer = arrow->GetComponentInChildren<engine::Renderer>(true))
                if (engine::Material* material = renderer->material()) material->set_color(*color);
        entry.arrow = arrow;
    }
    // Conditions and callbacks run while LateUpdate holds a reference into activeEntries. Queuing
    // here lets them call Show without that vector reallocating under the loop.
    host->pendingEntries.push_back(std::move(entry));
}

void HelperArrow::LateUpdate() {
    for (Entry& entry : pendingEntries) activeEntries.push_back(std::move(entry));
    pendingEntries.clear();

    std::vector<bool> done(activeEntries.size(), false);
    for (size_t i = 0; i < activeEntries.size(); ++i) {
        Entry& entry = activeEntries[i];
        if (!entry.isComplete || !entry.isComplete()) continue;
        // Finished entries are only flagged in this pass and removed in the next, so indices stay
        // valid. During its callback an entry is still active, so a Show with the same id is
        // ignored.
        done[i] = true;
        if (entry.onComplete) entry.onComplete();
        if (entry.arrow) engine::Object::Destroy(entry.arrow.get());
    }
    std::vector<Entry> kept;
    for (size_t i = 0; i < activeEntries.size(); ++i) {
        if (done[i]) continue;
        Entry& entry = activeEntries[i];
        // Reached only by unfinished entries: losing the target removes the arrow without running
        // onComplete. It also guarantees that the aiming loop below can use entry.target untested.
        if (!entry.target) {
            if (entry.arrow) engine::Object::Destroy(entry.arrow.get());
            continue;
        }
        kept.push_back(std::move(entry));
    }
    activeEntries = std::move(kept);

    const engine::Vector3 host = transform()->position();
    for (Entry& entry : activeEntries) {
        engine::GameObject* arrow = entry.arrow.get();
        if (!arrow) continue;
        const engine::Vector3 goal = entry.target->position();
        // Measured from the host, not from the arrow. With the default radius of 3, a distance of
        // 2.9 hides the arrow and exactly 3 shows it; it is kept, so it returns when the host
        // moves away.
        if (engine::Vector3::Distance(host, goal) < disappearRadius) {
            arrow->SetActive(false);
        } else {
            arrow->SetActive(true);
            arrow->transform()->LookAt(goal, engine::Vector3::up);
        }
    }
}

void HoverFollower::Start() {
    // A world-space offset, not turned with the target: starting at (0, 2, 0) over a target at the
    // origin, the object moves to (5, 2, 0) when the target reaches (5, 0, 0).
    if (hoverTransform) hoverOffset = transform()->position() - hoverTransform->position();
    startRotation = transform()->rotation();
}

void HoverFollower::LateUpdate() {
    if (!hoverTransform) return;
    transform()->set_position(hoverTransform->position() + hoverOffset);
    if (keepOrientation) transform()->set_rotation(startRotation);
}
