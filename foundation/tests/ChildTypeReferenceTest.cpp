/*
 * Checks how a ChildTypeReference names a class, finds it in the type registry and makes an
 * instance of it, and how TypeFinder lists the candidates. The small class family below is
 * registered under test names, and its members differ in what matters here: concrete, abstract,
 * without a default constructor, or outside the family. Tracked records the change hooks so that
 * tests can count them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/ChildTypeReference.h"

namespace {

using engine::LogType;
using engine::TypeInfo;
using engine::TypeRegistry;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;

struct Behaviour {
    virtual ~Behaviour() = default;
    virtual const char* Name() const = 0;
};
struct Calm : Behaviour {
    const char* Name() const override { return "calm"; }
};
struct Fierce : Behaviour {
    const char* Name() const override { return "fierce"; }
};
// Leaves Name without a body and adds another pure method, so it stays abstract and must be
// missing from every list of concrete subtypes.
struct Abstractish : Behaviour {
    virtual void Nothing() = 0;
};
// Concrete, but it cannot be made without an argument. It is therefore listed as a subtype
// although creating it fails.
struct NeedsArgument : Behaviour {
    explicit NeedsArgument(int) {}
    const char* Name() const override { return "needs"; }
};
struct Unrelated {};

ENGINE_REGISTER(Behaviour, "Tests.Behaviours.Behaviour") {}
ENGINE_REGISTER(Calm, "Tests.Behaviours.Calm", Behaviour) {
    RegisterChildTypeFactory<Behaviour, Calm>(type);
}
ENGINE_REGISTER(Abstractish, "Tests.Behaviours.Abstractish", Behaviour) {}
ENGINE_REGISTER(Fierce, "Tests.Behaviours.Fierce", Behaviour) {
    RegisterChildTypeFactory<Behaviour, Fierce>(type);
}
ENGINE_REGISTER(NeedsArgument, "Tests.Behaviours.NeedsArgument", Behaviour) {
    RegisterChildTypeFactory<Behaviour, NeedsArgument>(type);
}
ENGINE_REGISTER(Unrelated, "Tests.Unrelated") {}

// The name must be registered, since the result of the lookup is dereferenced unchecked.
const TypeInfo& Info(std::string_view name) {
    return *TypeRegistry::Find(name);
}

std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> out;
    for (const TypeInfo* t : types) out.push_back(t->fullName);
    return out;
}

class Tracked : public ChildTypeReference<Behaviour> {
public:
    int changes = 0;
    std::vector<std::pair<Behaviour*, Behaviour*>> swaps;

protected:
    // Counts the change and then passes it on, so the base class's own reaction still takes place.
    void OnChildTypeChanged() override {
        ++changes;
        ChildTypeReference<Behaviour>::OnChildTypeChanged();
    }
    // Keeps both addresses for comparison. The old instance may be gone by the time a test reads
    // them, so the first of a pair must not be dereferenced.
    void OnInstanceChanged(Behaviour* oldInstance, Behaviour* newInstance) override {
        swaps.emplace_back(oldInstance, newInstance);
    }
};

class ChildTypeReferenceTest : public EngineFixture {};

TEST_F(ChildTypeReferenceTest, SubtypesAreTheConcreteRegisteredOnesInOrder) {
    const TypeInfo& parent = Info("Tests.Behaviours.Behaviour");
    EXPECT_THAT(Names(TypeFinder::GetAllConcreteSubtypes(parent)),
                ::testing::ElementsAre("Tests.Behaviours.Calm", "Tests.Behaviours.Fierce",
                                       "Tests.Behaviours.NeedsArgument"));
    // The filter sees the short name, the last part of "Tests.Behaviours.Fierce", while the lists
    // and the lookup by name use the full one.
    auto onlyFierce = [](const TypeInfo& t) { return t.shortName == "Fierce"; };
    EXPECT_THAT(Names(TypeFinder::GetConcreteSubtypes(parent, onlyFierce)),
                ::testing::ElementsAre("Tests.Behaviours.Fierce"));
    EXPECT_EQ(TypeFinder::GetSubtypesByName(parent, {}).count("Tests.Behaviours.Calm"), 1u);
}

TEST_F(ChildTypeReferenceTest, HandPickedClassesOutsideTheParentAreKeptAsAlternatives) {
    Tracked reference;
    // Unrelated does not derive from Behaviour, so a search among the subtypes would miss it.
    // Recording it as an alternative is what lets FindType resolve the name afterwards.
    reference.SetChildType(Info("Tests.Unrelated"));
    EXPECT_EQ(reference.alternativeTypes.count("Tests.Unrelated"), 1u);
    EXPECT_EQ(reference.FindType("Tests.Unrelated"), &Info("Tests.Unrelated"));
    EXPECT_EQ(reference.ToString(), "Parent Type Behaviour, Child Type Unrelated");
}

TEST_F(ChildTypeReferenceTest, SettingTheSameNameTwiceReportsOneChange) {
    Tracked reference;
    reference.SetChildTypeString("Tests.Behaviours.Calm");
    reference.SetChildTypeString("Tests.Behaviours.Calm");
    EXPECT_EQ(reference.changes, 1);
    EXPECT_EQ(reference.ChildType(), &Info("Tests.Behaviours.Calm"));
}

TEST_F(ChildTypeReferenceTest, InstanceIsRemadeForANewChildClass) {
    Tracked reference;
    reference.SetChildTypeString("Tests.Behaviours.Calm");
    Behaviour* calm = reference.Instance();
    ASSERT_NE(calm, nullptr);
    EXPECT_STREQ(calm->Name(), "calm");
    // A second call returns the same object; a new one is made after the child type has changed.
    EXPECT_EQ(reference.Instance(), calm);
    reference.SetChildTypeString("Tests.Behaviours.Fierce");
    Behaviour* fierce = reference.Instance();
    ASSERT_NE(fierce, nullptr);
    EXPECT_STREQ(fierce->Name(), "fierce");
    // One swap for two instances: making the first from nothing is not reported, replacing calm by
    // fierce is.
    ASSERT_EQ(reference.swaps.size(), 1u);
    EXPECT_EQ(reference.swaps[0].first, calm);
    EXPECT_EQ(reference.swaps[0].second, fierce);
}

TEST_F(ChildTypeReferenceTest, ClassWithoutADefaultConstructorMakesNoInstance) {
    LogCapture log;
    ChildTypeReference<Behaviour> reference;
    reference.SetChildTypeString("Tests.Behaviours.NeedsArgument");
    // Failure is a null result plus a logged error, not an exception, so callers have to check the
    // pointer.
    EXPECT_EQ(reference.CreateInstance(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "CREATE INSTANCE CHILD TYPETests.Behaviours.NeedsArgument"), 1u);
}

TEST_F(ChildTypeReferenceTest, RandomPicksAreLoggedAndCreateChoosesAConcreteClass) {
    LogCapture log;
    // With a single element the pick can only be index 0, which makes the logged text certain.
    EXPECT_EQ(RandomPicker::GetRandom(std::vector<int>{7}), 7);
    EXPECT_EQ(log.Count(LogType::Log, "Getting Element 0"), 1u);
    // A fixed seed makes the pick repeatable. The checks still hold for whichever concrete class
    // is drawn.
    engine::Random::InitState(1);
    ChildTypeReference<Behaviour> made = ChildTypeReference<Behaviour>::Create();
    ASSERT_NE(made.ChildType(), nullptr);
    EXPECT_FALSE(made.ChildType()->isAbstract);
    EXPECT_EQ(log.Count(LogType::Log, "Child Type String" + made.ChildTypeString), 1u);
    // One reference for each concrete subtype: Calm, Fierce and NeedsArgument. The last counts as
    // well, because no instance is needed to refer to a class.
    EXPECT_EQ(ChildTypeReference<Behaviour>::CreateReferences().size(), 3u);
}

}  // namespace
