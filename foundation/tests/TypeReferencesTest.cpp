/*
 * Exercises typed references, which hold an id as a string and turn it into an object on Resolve.
 * Definition references behave like values: they compare and hash by id and travel through JSON as
 * an object with a type key. They look the id up again when it changes, while a scene object
 * reference holds on to the object it found until that object is destroyed.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "DefinitionsFixture.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/AdVariant.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"

namespace {

using engine::GameObject;
using engine::Json;
using Vanto::Core::BaseScriptableTypeReference;

TEST_F(DefinitionsTest, ReferencesCompareAndHashByIdOnly) {
    CritterReference none;
    EXPECT_EQ(none.type, "NONE");
    CritterReference a("Sparkit"), b("Sparkit"), c("sparkit");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "Sparkit");
    EXPECT_TRUE("Sparkit" == a);
    EXPECT_FALSE(a == c) << "ordinal, case-sensitive";
    EXPECT_TRUE(a != "sparkit");
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_TRUE(a.Equals(&b));
    // The cast gives the null a definite pointer type to select an overload; a null argument
    // compares unequal.
    EXPECT_FALSE(a.Equals(static_cast<const BaseScriptableTypeReference<Critter>*>(nullptr)));

    std::unordered_map<CritterReference, int, Vanto::Core::ReferenceHash> byReference;
    byReference[a] = 1;
    // b finds the entry stored under a, which needs equal references to give equal hashes.
    EXPECT_EQ(byReference.count(b), 1u);
    EXPECT_EQ(Vanto::Core::ReferenceHash{}(a), Vanto::Core::ReferenceHash{}(b));
}

TEST_F(DefinitionsTest, ResolveFindsTheFirstListedDefinitionAnew) {
    CritterReference reference("Sparkit");
    EXPECT_EQ(reference.Resolve(), first);
    reference.type = "Mossle";
    EXPECT_EQ(reference.Resolve(), second);
    reference.type = "";
    EXPECT_EQ(reference.Resolve(), nullptr);
    EXPECT_EQ(reference.type, "NONE");
}

TEST_F(DefinitionsTest, ReferencesReadAndWriteAsTypeObjects) {
    AdVariantReference reference;
    engine::TypeRegistry::FromJson(*engine::TypeRegistry::Find<AdVariantReference>(), &reference,
                                   Json{{"type", "RV_SpeedBoost"}});
    EXPECT_EQ(reference, AdVariantIds::RV_SpeedBoost);
    Json written = reference;
    EXPECT_EQ(written, Json({{"type", "RV_SpeedBoost"}}));
    // An object without a type key reads as NONE, the id a default-constructed reference has.
    EXPECT_EQ(Json::object().get<AdVariantReference>().type, "NONE");
}

TEST_F(DefinitionsTest, SceneObjectReferenceKeepsWhatItResolvedFirst) {
    auto* stations = GameObject::Create("Stations")->AddComponent<StationRegistry>();
    auto* forge = GameObject::Create("Forge")->AddComponent<Station>();
    forge->type = "forge";
    auto* mill = GameObject::Create("Mill")->AddComponent<Station>();
    mill->type = "mill";
    stations->list = {forge, mill};
    StationReference reference("forge");
    EXPECT_EQ(reference.Resolve(), forge);
    reference.type = "mill";
    // The new id alone does not drop the kept target, so forge still comes back although type says
    // mill.
    EXPECT_EQ(reference.Resolve(), forge);
    engine::Object::Destroy(forge->gameObject());
    // The step lets the destruction go through; only then is the id now in force, mill, looked up.
    Step();
    EXPECT_EQ(reference.Resolve(), mill) << "a destroyed target is looked up again";
}

}  // namespace
