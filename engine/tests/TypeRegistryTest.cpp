/*
 * Registers a handful of small types and checks that the registry can find them, walk their bases
 * and fields, and use those fields to write JSON, read it back and copy objects. The registrations
 * in the middle of the file supply the names, aliases, base lists and field flags that the tests
 * rely on, so a changed field order or name there also changes the expected lists and strings.
 * References are not stored by address: they pass through a resolver when read and a remap when
 * copied, and the tests provide a small one of each.
 */
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>

#include "LogCapture.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

struct Stats {
    int hp = 10;
    float speed = 1.5f;
    std::string title = "none";
    std::vector<int> tags;
};

struct Tagged {
    virtual ~Tagged() = default;
    std::string tag = "t";
};

// Tagged sits after Stats in the layout: its fields are not at the object's address.
struct Mixed : Stats, Tagged {
    int own = 1;
};

// Covers the field kinds an Object type adds: a single reference, a list of references, and a
// field that is known to the registry but left out of saved data.
class Animal : public Object {
public:
    int legs = 4;
    Ref<Object> buddy;
    std::vector<Ref<Object>> pack;
    int scratch = 7;  // reflected, never serialised
};

class Dog : public Animal {
public:
    std::string bark = "woof";
};

// Two types whose full names differ but whose short names are both "Twin", to make the short name
// ambiguous.
struct TwinA {};
struct TwinB {};

}  // namespace

// The string is the full name used for lookup. FormerName adds an older name for the type, and the
// last argument of the speed field does the same for the field.
ENGINE_REGISTER(Stats, "Tests.Registry.Stats") {
    type.Field("hp", &Stats::hp)
        .Field("speed", &Stats::speed, kFieldSerialized | kFieldPublic, FieldAccess::Public, "velocity")
        .Field("title", &Stats::title)
        .Field("tags", &Stats::tags)
        .FormerName("Legacy.StatBlock");
}
ENGINE_REGISTER(Tagged, "Tests.Registry.Tagged") {
    type.Field("tag", &Tagged::tag);
}
// The bases follow the name, and their order matters: AllFields and the JSON list the fields of
// Stats first, then those of Tagged, then Mixed's own.
ENGINE_REGISTER(Mixed, "Tests.Registry.Mixed", Stats, Tagged) {
    type.Field("own", &Mixed::own);
}
// scratch still appears in AllFields; the flag keeps it out of ToJson and CopyFields.
ENGINE_REGISTER(Animal, "Tests.Registry.Animal", Object) {
    type.Field("legs", &Animal::legs)
        .Field("buddy", &Animal::buddy)
        .Field("pack", &Animal::pack)
        .Field("scratch", &Animal::scratch, kFieldNonSerialized);
}
ENGINE_REGISTER(Dog, "Tests.Registry.Dog", Animal) {
    type.Field("bark", &Dog::bark);
}
ENGINE_REGISTER(TwinA, "Tests.One.Twin") {}
ENGINE_REGISTER(TwinB, "Tests.Two.Twin") {}

namespace {

std::vector<std::string> Names(const std::vector<const FieldInfo*>& fields) {
    std::vector<std::string> out;
    for (auto* f : fields) out.push_back(f->name);
    return out;
}

TEST(TypeRegistry, FindsByFullFormerAndUnambiguousShortName) {
    const TypeInfo* stats = TypeRegistry::Find<Stats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->shortName, "Stats");
    struct Case {
        const char* name;
        const TypeInfo* expected;
    } cases[] = {
        {"Tests.Registry.Stats", stats},
        {"Legacy.StatBlock", stats},
        {"Stats", stats},
        {"Dog", TypeRegistry::Find<Dog>()},
        {"Tests.One.Twin", TypeRegistry::Find<TwinA>()},
        {"Twin", nullptr},  // two types share it
        {"Engine.Object", TypeRegistry::Find<Object>()},
        {"Tests.Registry.Nothing", nullptr},
        {"", nullptr},
    };
    // A short name shared by two types finds neither of them instead of picking one, and an empty
    // name finds nothing.
    for (const auto& c : cases) EXPECT_EQ(TypeRegistry::Find(c.name), c.expected) << c.name;
    EXPECT_NE(TypeRegistry::Find<Object>(), nullptr);
}

TEST(TypeRegistry, BasesAndDerivedTypes) {
    const TypeInfo& dog = *TypeRegistry::Find<Dog>();
    const TypeInfo& animal = *TypeRegistry::Find<Animal>();
    const TypeInfo& object = *TypeRegistry::Find<Object>();
    EXPECT_EQ(dog.Base(), &animal);
    EXPECT_TRUE(dog.isObject);
    EXPECT_TRUE(dog.IsA(object));
    EXPECT_TRUE(dog.IsA("Engine.Object"));
    EXPECT_FALSE(animal.IsA(dog));
    EXPECT_FALSE(dog.IsA("Twin"));
    // The list includes the type it was asked about, with the base ahead of the derived type.
    EXPECT_EQ(TypeRegistry::DerivedFrom(animal), (std::vector<const TypeInfo*>{&animal, &dog}));

    auto made = dog.createObject();
    EXPECT_NE(dynamic_cast<Dog*>(made.get()), nullptr);
    // fromObject turns an Object pointer into a pointer to the registered type. Types that do not
    // derive from Object, such as Mixed, have no such function, so it must be tested before use.
    EXPECT_EQ(dog.fromObject(made.get()), static_cast<Dog*>(made.get()));
    EXPECT_EQ(TypeRegistry::Find<Mixed>()->fromObject, nullptr);
}

TEST(TypeRegistry, FieldsInheritedFirstAndFoundByAlias) {
    const TypeInfo& dog = *TypeRegistry::Find<Dog>();
    EXPECT_EQ(Names(dog.AllFields()), (std::vector<std::string>{"legs", "buddy", "pack", "scratch", "bark"}));
    EXPECT_EQ(Names(TypeRegistry::Find<Mixed>()->AllFields()),
              (std::vector<std::string>{"hp", "speed", "title", "tags", "tag", "own"}));
    const FieldInfo* legs = dog.FindField("legs");
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->cppType, std::type_index(typeid(int)));
    const FieldInfo* speed = TypeRegistry::Find<Mixed>()->FindField("velocity");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->name, "speed");
    EXPECT_EQ(dog.FindField("missing"), nullptr);
}

TEST(TypeRegistry, JsonRoundTripThroughEveryBase) {
    const TypeInfo& type = *TypeRegistry::Find<Mixed>();
    Mixed m;
    m.hp = 3;
    m.tags = {1, 2};
    m.tag = "boss";
    m.own = 9;
    // Mixed has two non-empty bases, so they cannot both start at &m. Reading hp and tag correctly
    // needs the pointer adjusted for each base. The exact string also depends on Json keeping the
    // order of insertion.
    Json j = TypeRegistry::ToJson(type, &m);
    EXPECT_EQ(j.dump(), R"({"hp":3,"speed":1.5,"title":"none","tags":[1,2],"tag":"boss","own":9})");

    Mixed back;
    j["velocity"] = 4.0;  // alias: read even when the name is absent
    // With "speed" gone only the alias is left to supply the value, so 4.0 shows that the alias
    // was read.
    j.erase("speed");
    TypeRegistry::FromJson(type, &back, j);
    EXPECT_EQ(back.hp, 3);
    EXPECT_EQ(back.speed, 4.0f);
    EXPECT_EQ(back.tags, (std::vector<int>{1, 2}));
    EXPECT_EQ(back.tag, "boss");
    EXPECT_EQ(back.own, 9);
}

TEST(TypeRegistry, FromJsonWrongShapeKeepsTheFieldAndLogs) {
    LogCapture log;
    const TypeInfo& type = *TypeRegistry::Find<Stats>();
    Stats s;
    s.tags = {5};
    TypeRegistry::FromJson(type, &s,
                           Json::parse(R"({"hp":"many","tags":[1,"x"],"title":"read","extra":true})"));
    EXPECT_EQ(s.hp, 10);
    // A list is taken whole or not at all: 1 would be a valid element, but "x" is not, so the old
    // {5} stays. The title after it is still read, and the unknown key "extra" adds no error to
    // the two counted below.
    EXPECT_EQ(s.tags, (std::vector<int>{5}));
    EXPECT_EQ(s.title, "read");
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Tests.Registry.Stats.hp"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Tests.Registry.Stats.tags"));

    Animal a;
    a.pack = {Ref<Object>(&a)};
    TypeRegistry::FromJson(*TypeRegistry::Find<Animal>(), &a, Json::parse(R"({"pack":"nope"})"));
    EXPECT_EQ(a.pack.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Tests.Registry.Animal.pack"));

    // A top-level value that is not an object is reported under the type's name, since there is no
    // field to blame.
    TypeRegistry::FromJson(type, &s, Json::array());
    EXPECT_TRUE(log.Contains(LogType::Error, "Tests.Registry.Stats expects a JSON object"));
}

TEST(TypeRegistry, ReferencesGoThroughTheResolver) {
    struct ByName : ReferenceResolver {
        std::map<std::string, Object*> objects;
        // A reference that is not a string, or that names no known object, resolves to null.
        Object* Resolve(const Json& r) const override {
            auto it = r.is_string() ? objects.find(r.get<std::string>()) : objects.end();
            return it == objects.end() ? nullptr : it->second;
        }
    } refs;
    Animal rex, fido;
    rex.set_name("rex");
    fido.set_name("fido");
    refs.objects = {{"rex", &rex}, {"fido", &fido}};
    const TypeInfo& type = *TypeRegistry::Find<Animal>();

    Animal a;
    a.buddy = &rex;
    a.pack = {&rex, &fido};
    Json j = TypeRegistry::ToJson(type, &a);
    EXPECT_EQ(j["buddy"], "rex");
    EXPECT_EQ(j["pack"], Json::parse(R"(["rex","fido"])"));
    EXPECT_FALSE(j.contains("scratch"));

    Animal b;
    j["buddy"] = "fido";
    // "ghost" resolves to null but keeps its slot, so the list still has two entries and later
    // ones would not shift.
    j["pack"] = Json::parse(R"(["fido","ghost"])");
    TypeRegistry::FromJson(type, &b, j, &refs);
    EXPECT_EQ(b.buddy.get(), &fido);
    ASSERT_EQ(b.pack.size(), 2u);
    EXPECT_EQ(b.pack[0].get(), &fido);
    EXPECT_FALSE(b.pack[1]);
}

TEST(TypeRegistry, CopyFieldsRemapsReferencesIntoTheCopy) {
    Dog original, copy, outsider;
    original.legs = 3;
    original.bark = "yip";
    original.scratch = 42;
    original.buddy = &original;  // into the template: must point at the copy
    original.pack = {&original, &outsider};

    struct OneToOne : ObjectRemap {
        Object* from;
        Object* to;
        // Only the template itself is mapped; other objects are returned as they are, so
        // references to things outside the copy stay shared. Both pointers must be set before
        // CopyFields runs.
        Object* Map(Object* o) const override { return o == from ? to : o; }
    } remap;
    remap.from = &original;
    remap.to = &copy;
    // The destination comes before the source. scratch is skipped as non-serialised, so the copy
    // keeps its initial 7 and not 42.
    TypeRegistry::CopyFields(*TypeRegistry::Find<Dog>(), &copy, &original, remap);

    EXPECT_EQ(copy.legs, 3);
    EXPECT_EQ(copy.bark, "yip");
    EXPECT_EQ(copy.scratch, 7);
    EXPECT_EQ(copy.buddy.get(), &copy);
    ASSERT_EQ(copy.pack.size(), 2u);
    EXPECT_EQ(copy.pack[0].get(), &copy);
    EXPECT_EQ(copy.pack[1].get(), &outsider);
}

}  // namespace
