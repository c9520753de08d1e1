/*
 * Three props under one character, two of them sharing an id, are switched through the character's
 * activities module, which lists all three after one step. The assertions read the props' own
 * active flags rather than the module's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "CharacterModulesFixture.h"
#include "characters/activity/ActivityObjectSwitcher.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

TEST_F(CharacterFixture, ActivitiesShowAndHideOnlyTheirOwnProps) {
    std::vector<GameObject*> props;
    CharacterBase* c = Spawn<CharacterBase>("Worker", {}, [&props](CharacterBase* w) {
        w->useCurrencyInventoryModule = false;
        w->useActivitiesModule = true;
        // One id occurs twice, so a single call has to reach props 0 and 2 and leave prop 1 alone.
        for (const char* id : {"fishing", "digging", "fishing"}) {
            GameObject* holder = Child(w->transform(), std::string("Prop-") + id);
            auto* prop = holder->AddComponent<ActivityObject>();
            prop->id = id;
            prop->activityObject = Child(holder->transform(), "Model");
            // The switched object is the model and not the holder that carries the ActivityObject,
            // so the model is what the assertions need.
            props.push_back(prop->activityObject.get());
        }
    });
    Step();
    ASSERT_EQ(c->activities->activityObjects.size(), 3u);
    for (GameObject* prop : props) EXPECT_FALSE(prop->activeSelf()) << "props start hidden";
    c->activities->ActivateActivity("fishing");
    c->activities->ActivateActivity("digging");
    c->activities->DeactivateActivity("fishing");
    EXPECT_FALSE(props[0]->activeSelf());
    EXPECT_TRUE(props[1]->activeSelf());
    EXPECT_FALSE(props[2]->activeSelf());
    c->activities->ActivateActivity("Fishing");  // ids compare exactly
    EXPECT_FALSE(props[0]->activeSelf());
}

}  // namespace
