// The model catalog hands each listed creature this scene's body template when it wakes; an entry
// without a creature or a template is logged and the others still bind.
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "LogCapture.h"
#include "creatures/definitions/AnimalModelCatalog.h"

namespace {

class AnimalModelCatalogTest : public creatures_test::CreatureFixture {};

TEST_F(AnimalModelCatalogTest, BindsEachListedBodyAndLogsAnIncompleteEntry) {
    engine::testing::LogCapture log;
    Animal* fox = MakeAnimal("fox");
    Animal* drake = MakeAnimal("drake");
    engine::GameObject* foxBody = engine::GameObject::Create("FoxBody");
    engine::GameObject* host = engine::GameObject::Create("Catalog");
    host->SetActive(false);
    auto* catalog = host->AddComponent<AnimalModelCatalog>();
    catalog->models = {{fox, foxBody}, {drake, nullptr}, {nullptr, foxBody}};
    host->SetActive(true);

    EXPECT_EQ(fox->model.get(), foxBody);
    EXPECT_EQ(drake->model.get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "model entry 1 of drake has no template"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "model entry 2 names no creature"), 1u);
}

}  // namespace
