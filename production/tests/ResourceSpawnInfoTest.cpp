/*
 * Places one product with the circle, sphere and point shapes and checks where it lands, calling
 * the shapes directly without a producer. The ray shapes need something to hit, so their tests
 * first build a floor or a plate from box colliders. producerAt is passed as the producer's
 * position and is also where a product ends up when its ray hits nothing, so a test can tell a
 * miss from a hit by comparing positions. The remaining tests cover the choice of model and of
 * shape.
 */
#include "production/spawning/ResourceSpawnInfo.h"

#include "ProductionFixture.h"
#include "engine/physics/Collider.h"
#include "engine/math/Random.h"

class ResourceSpawnInfoTest : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        // The fixed seed makes the random loops repeatable. Without it, a test that must see both
        // models within 20 draws could fail by chance.
        engine::Random::InitState(7);
        product = engine::GameObject::Create("Product");
    }
    // A solid box whose top face is at the given height, on layer 0.
    static void Floor(float top, engine::Vector3 size = {100, 1, 100}) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // The box is centred on its position, so half its height comes off: a top at 0 with a
        // height of 1 puts the centre at -0.5.
        floor->transform()->set_position({0, top - size.y / 2, 0});
        floor->AddComponent<engine::BoxCollider>()->set_size(size);
    }

    engine::GameObject* product = nullptr;
    const engine::Vector3 producerAt{10, 0, 10};
};

TEST_F(ResourceSpawnInfoTest, CircleDropsOntoTheGroundInsideItsSquare) {
    Floor(0);
    ResourceSpawnInfoRaycastCircle circle;
    circle.radius = 2;
    for (int i = 0; i < 20; ++i) {
        circle.PlaceModel(product, producerAt, i);
        const engine::Vector3 at = product->transform()->position();
        EXPECT_NEAR(at.y, 0, 1e-4f);
        // The bound holds per axis, so x and z must each lie between 8 and 12. A point near a
        // corner of that square would pass although it is more than 2 away.
        EXPECT_LE(std::abs(at.x - producerAt.x), 2.0f);
        EXPECT_LE(std::abs(at.z - producerAt.z), 2.0f);
    }
}

TEST_F(ResourceSpawnInfoTest, CircleOffsetsMoveIntoTheSurfaceAndDown) {
    Floor(0);
    ResourceSpawnInfoRaycastCircle circle;
    // Positive values of both offsets lower the product on flat ground: 0 - 0.25 - 0.5 = -0.75.
    circle.hitNormalOffset = 0.25f;
    circle.worldYOffset = 0.5f;
    circle.PlaceModel(product, producerAt, 0);
    EXPECT_NEAR(product->transform()->position().y, -0.75f, 1e-4f);
}

TEST_F(ResourceSpawnInfoTest, ARayThatHitsNothingLeavesTheProductAtTheProducer) {
    Floor(0);
    ResourceSpawnInfoRaycastCircle circle;
    circle.layer = 3;  // the floor is on layer 0
    circle.PlaceModel(product, producerAt, 0);
    EXPECT_EQ(product->transform()->position(), producerAt);

    engine::GameObject* ball = engine::GameObject::Create("Ball");
    // The ball hangs over the floor, so it is the layer, not the position, that makes these rays
    // miss.
    ball->transform()->set_position({-20, 5, 0});
    ResourceSpawnInfoRaycastSphere sphere;
    sphere.sphere = ball->AddComponent<engine::SphereCollider>();
    sphere.layer = 3;
    sphere.PlaceModel(product, producerAt, 0);
    EXPECT_EQ(product->transform()->position(), producerAt);
}

TEST_F(ResourceSpawnInfoTest, SphereTopHalfNeverCastsFromBelowTheCentre) {
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform()->set_position({0, 10, 0});
    auto* shape = ball->AddComponent<engine::SphereCollider>();
    shape->set_radius(2);
    ball->set_layer(5);  // the shape only gives the geometry
    // A thin plate half a radius below the centre: only rays from below the centre reach it.
    engine::GameObject* plate = engine::GameObject::Create("Plate");
    plate->transform()->set_position({0, 9, 0});
    plate->AddComponent<engine::BoxCollider>()->set_size({10, 0.01f, 10});

    ResourceSpawnInfoRaycastSphere sphere;
    sphere.sphere = shape;
    int plateHits = 0;
    for (int i = 0; i < 40; ++i) {
        sphere.PlaceModel(product, producerAt, i);
        // A miss puts the product back at producerAt, so it needs no reset between passes, and any
        // other position counts as a hit.
        if (product->transform()->position() != producerAt) ++plateHits;
    }
    EXPECT_EQ(plateHits, 0);

    // The counter-check: with the whole sphere in use the same plate must be hit, which shows that
    // the zero above is due to the top-half rule and not to a plate out of reach.
    sphere.useOnlyTopHalf = false;
    for (int i = 0; i < 40; ++i) {
        sphere.PlaceModel(product, producerAt, i);
        if (product->transform()->position() != producerAt) ++plateHits;
    }
    EXPECT_GT(plateHits, 0);
}

TEST_F(ResourceSpawnInfoTest, PointMovesTheProductAndKeepsItsRotation) {
    engine::GameObject* mark = engine::GameObject::Create("Mark");
    mark->transform()->set_position({1, 2, 3});
    const engine::Quaternion turned = engine::Quaternion::Euler(0, 90, 0);
    // The mark is not rotated, so if its rotation were copied, this quarter turn would be lost.
    product->transform()->set_rotation(turned);
    ResourceSpawnInfoPoint point;
    point.point = mark->transform();
    point.PlaceModel(product, producerAt, 0);
    EXPECT_EQ(product->transform()->position(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(product->transform()->rotation() == turned);
}

TEST_F(ResourceSpawnInfoTest, RandomisedModelsDrawFromEveryWorldModel) {
    wood->worldModels.emplace_back(MakeModel("woodModel2", 1));
    ResourceSpawnInfoRaycastCircle circle;
    circle.modelSelection = ResourceSpawnInfo::ModelSelection::RANDOMISED_MODEL;
    bool sawFirst = false;
    bool sawSecond = false;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* model = circle.CreateModel(i, woodRef);
        ASSERT_NE(model, nullptr);
        // "woodModel" is also the beginning of "woodModel2", so the first model is recognised only
        // by ruling out the second.
        sawFirst |= model->name().starts_with("woodModel") && !model->name().starts_with("woodModel2");
        sawSecond |= model->name().starts_with("woodModel2");
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);

    circle.modelSelection = ResourceSpawnInfo::ModelSelection::DEFAULT_MODEL;
    // The default stays the resource's single worldModel, however many models the list has gained.
    EXPECT_FALSE(circle.CreateModel(0, woodRef)->name().starts_with("woodModel2"));
}

TEST_F(ResourceSpawnInfoTest, ReferenceSelectsTheShapeByType) {
    ResourceSpawnInfoReference reference;
    // The result points at a member of the reference itself, so it must not be used after the
    // reference is gone.
    EXPECT_EQ(reference.GetSpawnInfo(), &reference.spawnCircle);
    reference.type = ResourceSpawnInfoReference::Type::SPOTS;
    EXPECT_EQ(reference.GetSpawnInfo(), &reference.spawnSpots);
    // A type with no shape behind it gives null and not a fallback shape, so callers have to
    // expect null.
    reference.type = static_cast<ResourceSpawnInfoReference::Type>(9);
    EXPECT_EQ(reference.GetSpawnInfo(), nullptr);
}
