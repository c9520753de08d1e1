/*
 * Wakes an item holder with three child tools, then shows and hides them by name, reading the
 * tools' active flags after each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "CharacterModulesFixture.h"
#include "characters/holder/CharacterItemHolder.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

TEST_F(CharacterFixture, TheItemHolderShowsAtMostTheNamedTool) {
    GameObject* host = GameObject::Create("Holder");
    // The host stays inactive until holdItem is filled, because the holder hides its tools on
    // waking and would find none in an empty list.
    host->SetActive(false);
    auto* holder = host->AddComponent<CharacterItemHolder>();
    std::vector<GameObject*> tools;
    for (const char* name : {"Axe", "Net", "Shovel"}) {
        tools.push_back(Child(host->transform(), name));
        holder->holdItem.emplace_back(tools.back());
    }
    host->SetActive(true);
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf()) << "hidden when it wakes";
    holder->ShowItem("Net");
    EXPECT_EQ(std::vector<bool>({tools[0]->activeSelf(), tools[1]->activeSelf(), tools[2]->activeSelf()}),
              (std::vector<bool>{false, true, false}));
    // Net is still showing, so an unknown name has to hide the current tool as well as show
    // nothing.
    holder->ShowItem("Pickaxe");
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf());
    // Axe is shown first so that HideAllItems has something to hide.
    holder->ShowItem("Axe");
    holder->HideAllItems();
    for (GameObject* tool : tools) EXPECT_FALSE(tool->activeSelf());
}

}  // namespace
