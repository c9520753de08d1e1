// JSON forms of the maths values: keyed objects that read back to the same value, partial objects
// change only what they name, and a value of the wrong shape is an error.
#include <gtest/gtest.h>

#include "engine/math/MathJson.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

TEST(MathJsonTest, ValuesRoundTripAsKeyedObjects) {
    EXPECT_EQ(Json(Vector3{1, 2, 3}).dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(Json(Rect{1, 2, 3, 4}).dump(), R"({"x":1.0,"y":2.0,"width":3.0,"height":4.0})");
    EXPECT_EQ(Json(Color{0.5f, 0, 1, 1}).dump(), R"({"r":0.5,"g":0.0,"b":1.0,"a":1.0})");
    EXPECT_EQ(Json(Vector2{1, 2}).get<Vector2>(), (Vector2{1, 2}));
    EXPECT_EQ(Json(Vector4{1, 2, 3, 4}).get<Vector4>(), (Vector4{1, 2, 3, 4}));
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion back = Json(q).get<Quaternion>();
    EXPECT_EQ(back.x, q.x);
    EXPECT_EQ(back.w, q.w);
}

TEST(MathJsonTest, PartialObjectsChangeOnlyWhatTheyNameAndOtherShapesFail) {
    Vector3 v{1, 2, 3};
    Json::parse(R"({"y":9})").get_to(v);
    EXPECT_EQ(v, (Vector3{1, 9, 3}));
    EXPECT_ANY_THROW(Json::parse("[1,2,3]").get<Vector3>());
    EXPECT_ANY_THROW(Json::parse(R"({"x":"one"})").get<Vector3>());
}

}  // namespace
}  // namespace engine
