/*
 * Checks how the effects manager prepares its entries on waking and how it then serves requests in
 * each creation mode used here. An entry gets its template and mode before the host is activated,
 * because waking is what adjusts the particle settings and builds cached copies. Requests then
 * take a copy from a pool, make a fresh one, or emit from or replay a single cached one. Text and
 * tracer effects also put their own content on the copy, which the tests find by searching the
 * scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "ScreenFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Material.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/effects/FXManager.h"
#include "progression/tests/EconomyFixture.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::ParticleSystem;
using engine::ParticleSystemStopAction;
using engine::Vector3;
using engine::testing::LogCapture;
using Mode = FXManager::CreationMode;

constexpr int kBurst = 5;

// An effect template: one burst of five particles that live half a second, and a child system
// (the sparks) with a burst of its own.
GameObject* SparkTemplate(const std::string& name, ParticleSystemStopAction stopAction) {
    GameObject* effect = GameObject::Create(name);
    // Inactive, so that the template itself does not play in the scene.
    effect->SetActive(false);
    auto* system = effect->AddComponent<ParticleSystem>();
    system->main().duration = 0.5f;
    system->main().loop = false;
    system->main().startLifetime = 0.5f;
    system->main().stopAction = stopAction;
    // With no steady emission, the burst at time 0 is the only source of particles for this
    // system.
    system->emission().rateOverTime = 0;
    system->emission().bursts = {engine::ParticleSystemBurst(0, kBurst)};
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetParent(effect->transform());
    auto* child = sparks->AddComponent<ParticleSystem>();
    // A range of 2 to 3 particles; the cached emit mode is expected to use the upper number.
    child->emission().bursts = {engine::ParticleSystemBurst(0, 2, 3)};
    return effect;
}

class FXManagerTest : public ScreenFixture {
protected:
    // A manager whose entries `configure` authors before it wakes.
    FXManager* MakeManager(const std::function<void(FXManager*)>& configure) {
        GameObject* host = GameObject::Create("FX");
        // An inactive host holds back the component's wake-up, giving configure time to fill the
        // entries that waking reads.
        host->SetActive(false);
        auto* manager = host->AddComponent<FXManager>();
        configure(manager);
        host->SetActive(true);
        return manager;
    }
    static void Author(FXManager::PositionEffect& effect, GameObject* prefab, Mode mode, int poolSize = 32) {
        effect.prefab = prefab;
        effect.creationMode = mode;
        effect.poolSize = poolSize;
    }
};

TEST_F(FXManagerTest, AnEntryWithoutTemplateIsLoggedOnceAndThenRefusesEveryRequest) {
    LogCapture log;
    MakeManager([](FXManager*) {});
    // Waking logs one error for each of eight entries, as none has a prefab.
    EXPECT_EQ(log.Count(LogType::Error,
                        "WARNING: An FXManager effect was not initialized due to having no prefab set"),
              8u);
    // Clearing separates the start-up errors from the two that the requests below cause.
    log.Clear();
    FXManager::PlayHit(Vector3::zero);
    FXManager::ShowFloatingText(Vector3::zero, "12", engine::Color::red);
    EXPECT_EQ(
        log.Count(LogType::Error,
                  "The effect (NULL) was not initialized! Remember to call Initialize() on your custom FX"),
        2u);
}

TEST_F(FXManagerTest, PooledEffectsAreSwitchedToTheStopCallbackAndComeBackToThePool) {
    LogCapture log;
    FXManager* fx = MakeManager([](FXManager* m) {
        // The template asks to be destroyed on stop, which would lose a pooled copy, so waking
        // must replace the setting and warn.
        Author(m->hitParticle, SparkTemplate("Spark", ParticleSystemStopAction::Destroy),
               Mode::INSTANTIATE_POOLED, 2);
    });
    EXPECT_EQ(log.Count(LogType::Warning,
                        "WARNING: The effect Spark(Clone)'s particles did not have a stop callback "
                        "and would not have worked with ObjectPool - fixed at runtime"),
              1u);
    EXPECT_EQ(fx->hitParticle.mainSystem->main().stopAction, ParticleSystemStopAction::Callback);
    EXPECT_FALSE(fx->hitParticle.systems[1]->main().playOnAwake) << "only the main system starts by itself";

    GameObject* first = fx->hitParticle.Spawn({1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(first->GetComponent<ParticleSystem>()->isPlaying());
    // Ten frames are enough for the particles to die and the stop callback to return the copy.
    Frames(10);
    EXPECT_FALSE(first->activeSelf()) << "back in the pool once its particles are gone";
    // The pool has two copies, so two requests must reach first again, in whichever order they are
    // handed out.
    GameObject* second = fx->hitParticle.Spawn({4, 5, 6});
    GameObject* third = fx->hitParticle.Spawn({4, 5, 6});
    EXPECT_TRUE(second == first || third == first) << "the copy is handed out again";
}

TEST_F(FXManagerTest, InstantiatedEffectsAreFreshCopiesThatDestroyThemselves) {
    FXManager* fx = MakeManager([](FXManager* m) {
        // No stop action at all would leave copies behind; instantiated effects are switched to
        // Destroy.
        Author(m->bloodHitParticle, SparkTemplate("Blood", ParticleSystemStopAction::None),
               Mode::INSTANTIATE);
    });
    EXPECT_EQ(fx->bloodHitParticle.mainSystem->main().stopAction, ParticleSystemStopAction::Destroy);
    // A raw pointer would dangle once the copy is destroyed; the Ref turns false instead, which
    // the last check relies on.
    const engine::Ref<GameObject> copy = fx->bloodHitParticle.Spawn({0, 1, 0});
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), fx->bloodHitParticle.prefab.get());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_TRUE(copy->activeSelf());
    Frames(10);
    EXPECT_FALSE(copy);
}

TEST_F(FXManagerTest, CachedEmitPlaysEveryBurstFromOneCopyInWorldSpace) {
    FXManager* fx = MakeManager([](FXManager* m) {
        Author(m->collectEndEffect, SparkTemplate("Collect", ParticleSystemStopAction::Destroy),
               Mode::CACHE_AND_EMIT);
    });
    const FXManager::PositionEffect& effect = fx->collectEndEffect;
    // One count per system: 5 for the main one and 3, the upper end of 2 to 3, for the sparks.
    EXPECT_THAT(effect.burstCounts, ::testing::ElementsAre(kBurst, 3));
    const size_t objectsUnderManager = fx->transform()->childCount();
    FXManager::PlayCollectEnd({1, 0, 0});
    FXManager::PlayCollectEnd({2, 0, 0});
    EXPECT_EQ(fx->transform()->childCount(), objectsUnderManager) << "nothing is made per request";
    EXPECT_EQ(effect.mainSystem->particleCount(), 2 * kBurst);
    EXPECT_EQ(effect.systems[1]->particleCount(), 2 * 3);
    // The copy has moved on to the second point; world space is what keeps the first burst's
    // particles from moving with it.
    EXPECT_EQ(effect.prefab->transform()->position(), Vector3(2, 0, 0));
    EXPECT_EQ(effect.mainSystem->main().simulationSpace, engine::ParticleSystemSimulationSpace::World);
    EXPECT_EQ(effect.mainSystem->main().stopAction, ParticleSystemStopAction::None);
    EXPECT_FALSE(effect.mainSystem->isPlaying()) << "emitting, not playing";
}

TEST_F(FXManagerTest, CachedPlayRestartsTheOneCopyAtThePoint) {
    FXManager* fx = MakeManager([](FXManager* m) {
        Author(m->meleeHitParticle, SparkTemplate("Melee", ParticleSystemStopAction::Disable),
               Mode::CACHE_AND_PLAY);
    });
    FXManager::PositionEffect& effect = fx->meleeHitParticle;
    EXPECT_TRUE(effect.prefab->activeSelf());
    EXPECT_FALSE(effect.mainSystem->isPlaying()) << "silent until asked";
    // This mode hands out no object: Spawn returns null though the effect does play.
    EXPECT_EQ(effect.Spawn({0, 0, 7}), nullptr);
    EXPECT_TRUE(effect.mainSystem->isPlaying());
    EXPECT_EQ(effect.prefab->transform()->position(), Vector3(0, 0, 7));
    // The template's Disable action would switch the copy off when its particles end, so it must
    // not take effect here.
    Frames(10);
    EXPECT_TRUE(effect.prefab->activeSelf()) << "the cached copy stays";
}

TEST_F(FXManagerTest, FloatingTextsShowTheirTextInTheirColour) {
    FXManager* fx = MakeManager([](FXManager* m) {
        GameObject* label = GameObject::Create("Damage");
        label->SetActive(false);
        GameObject* textObject = GameObject::Create("Label");
        textObject->transform()->SetParent(label->transform());
        textObject->AddComponent<engine::Text>();
        Author(m->floatingTextAlt, label, Mode::INSTANTIATE_POOLED, 1);
    });
    FXManager::ShowFloatingTextAlt({0, 2, 0}, "-12", engine::Color::red);
    // Had this taken back the copy still on show, the position check below would find 0, 0, 0 in
    // place of 0, 2, 0.
    GameObject* shown = fx->floatingTextAlt.Spawn({0, 0, 0});  // the pool's next copy: another one
    ASSERT_NE(shown, nullptr);
    int found = 0;
    for (auto* text : engine::Object::FindObjectsOfType<engine::Text>())
        if (text->text() == "-12") {
            ++found;
            EXPECT_EQ(text->color(), engine::Color::red);
            // The text sits on a child, so the placed object is its parent.
            EXPECT_EQ(text->transform()->parent()->position(), Vector3(0, 2, 0));
        }
    EXPECT_EQ(found, 1);
}

TEST_F(FXManagerTest, WeaponTracerRunsAHundredUnitsAlongTheDirectionInItsOwnColour) {
    engine::Material shared;
    FXManager* fx = MakeManager([&](FXManager* m) {
        GameObject* tracer = GameObject::Create("Tracer");
        tracer->SetActive(false);
        tracer->AddComponent<engine::LineRenderer>()->set_sharedMaterial(&shared);
        Author(m->weaponTracer, tracer, Mode::INSTANTIATE);
    });
    // The direction 3, 0, 4 has length 5, so a hundred units along it is 60, 0, 80; added to the
    // start this ends at 61, 1, 81.
    FXManager::ShowWeaponTracer({1, 1, 1}, {3, 0, 4}, engine::Color::green);
    engine::LineRenderer* line = nullptr;
    // The template also carries a line renderer and has to be left out.
    for (auto* candidate : engine::Object::FindObjectsOfType<engine::LineRenderer>())
        if (candidate->gameObject() != fx->weaponTracer.prefab.get()) line = candidate;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 1, 1));
    EXPECT_EQ(line->GetPosition(1), Vector3(61, 1, 81));
    // The colour is set on the renderer's own material, so tracers sharing one material do not
    // recolour each other.
    EXPECT_EQ(line->material()->color(), engine::Color::green);
    EXPECT_EQ(shared.color(), engine::Color::white) << "the shared material is left alone";

    // Too short to normalise, so the direction counts as zero and the tracer ends where it starts.
    FXManager::ShowWeaponTracer({1, 1, 1}, {0, 0, 0.000001f}, engine::Color::green);
    int degenerate = 0;
    for (auto* candidate : engine::Object::FindObjectsOfType<engine::LineRenderer>())
        if (candidate != line && candidate->gameObject() != fx->weaponTracer.prefab.get()) {
            ++degenerate;
            EXPECT_EQ(candidate->GetPosition(1), Vector3(1, 1, 1));
        }
    EXPECT_EQ(degenerate, 1);
}

TEST_F(FXManagerTest, WithoutAManagerRequestsDoNothing) {
    LogCapture log;
    // A static call with no manager is ignored and not treated as an error.
    FXManager::PlayHit(Vector3::zero);
    FXManager::ShowWeaponTracer(Vector3::zero, Vector3::forward, engine::Color::white);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

class CurrencyTextTest : public ScreenFixtureOf<EconomyFixture> {};

TEST_F(CurrencyTextTest, ACurrencyAmountShowsInTheCurrencysFormAndColour) {
    GameObject* host = GameObject::Create("FX");
    host->SetActive(false);
    auto* fx = host->AddComponent<FXManager>();
    GameObject* label = GameObject::Create("Gain");
    label->SetActive(false);
    label->AddComponent<engine::Text>();
    // Must happen before activation, since waking is when the entry is set up.
    fx->floatingText.prefab = label;
    host->SetActive(true);
    const CurrencyReference money("money");
    // money is const, so the lookup goes through a copy that can be changed.
    CurrencyReference lookup = money;
    const engine::Color colour = lookup.GetCurrency()->textColor;
    FXManager::ShowCurrencyText({0, 1, 0}, money, 1500);
    int found = 0;
    for (auto* text : engine::Object::FindObjectsOfType<engine::Text>())
        if (text->gameObject()->activeSelf() && text->gameObject() != fx->floatingText.prefab.get()) {
            ++found;
            EXPECT_EQ(text->text(), "$1.5k");
            EXPECT_EQ(text->color(), colour);
        }
    EXPECT_EQ(found, 1);
}

}  // namespace
