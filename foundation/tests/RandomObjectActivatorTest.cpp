/*
 * Switches a host object on and off thirty times and checks that each switch-on leaves one of its
 * three children active, and that every child gets a turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SceneHelpersFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tests/UIFixture.h"
#include "foundation/util/RandomObjectActivator.h"

namespace {

using engine::GameObject;

TEST_F(SceneHelpersTest, RandomActivatorShowsExactlyOneItemEachTimeItIsEnabled) {
    GameObject* host = GameObject::Create("Decor");
    // Inactive before the activator is added, so that the first enabling happens inside the loop,
    // when the item list is already filled.
    host->SetActive(false);
    auto* activator = host->AddComponent<RandomObjectActivator>();
    std::vector<GameObject*> items;
    for (const char* name : {"Rock", "Bush", "Stump"}) {
        items.push_back(Child(host, name));
        activator->items.emplace_back(items.back());
    }
    std::set<std::string> picked;
    for (int i = 0; i < 30; ++i) {
        host->SetActive(true);
        int active = 0;
        for (GameObject* item : items)
            if (item->activeSelf()) {
                ++active;
                picked.insert(item->name());
            }
        EXPECT_EQ(active, 1);
        host->SetActive(false);
    }
    // With even, independent picks, some item stays unseen with a chance of about 3 * (2/3)^30, or
    // 1 in 64,000.
    EXPECT_EQ(picked.size(), 3u) << "every item comes up over thirty picks";
}

}  // namespace
