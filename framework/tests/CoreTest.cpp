/*
 * Drives the core's start and stop through small registered services and checks the exact sequence
 * of events. Services and lifecycle callbacks append to one shared journal: "+name" when a service
 * starts, "-name" when it stops, and plain words such as "started" or "failed" for the core
 * itself. A test usually hands Start a list of registration names, which becomes the core's
 * service source, and then compares the journal, the log and the services it can fetch. That
 * source decides which services take part, so being registered is not enough.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FrameworkFixture.h"
#include "engine/storage/Resources.h"
#include "framework/applinks/AppLinksService.h"
#include "framework/assets/IAssetsService.h"
#include "framework/core/BuiltInServices.h"
#include "framework/core/Core.h"
#include "framework/core/CoreInitializer.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/host/IHostService.h"
#include "framework/social/SocialServices.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ReflectionUtility.h"

using namespace Velloran;
using engine::LogType;

namespace coretests {

// Built on first use and alive across tests, which is why SetUp has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The virtual base means a class that joins several such interfaces still holds a single
// ICoreServiceBase.
class IStore : public virtual ICoreServiceBase {};
class IConfigurable : public virtual ICoreServiceBase {};

// A synchronous test service that notes its start and stop.
template <int N>
class Noted : public CoreService {
protected:
    // ServiceTypeName gives the registration name, so Store notes "+Tests.Store"; the expected
    // lists below depend on those names.
    void OnInitialize() override { Journal().push_back("+" + ServiceTypeName()); }
    void OnDeinitialize() override { Journal().push_back("-" + ServiceTypeName()); }
};

class Plain : public Noted<0> {};
class Needy : public Noted<1> {};
class Late : public Noted<2> {};
// Store and SecondStore both implement IStore, so a test can offer none, one or two
// implementations of what Needy requires.
class Store : public Noted<3>, public IStore {};
class SecondStore : public Noted<4>, public IStore {};
class DefaultImpl : public Noted<5>, public IConfigurable {};
class OtherImpl : public Noted<6>, public IConfigurable {};
class CycleA : public Noted<7> {};
class CycleB : public Noted<8> {};

// Answers when the test says so; fails when told to.
class Slow : public AsyncCoreService {
public:
    // Holds the completion callback of the latest Initialize, and a later start overwrites it. It
    // is empty until Slow has been started, and calling an empty std::function throws.
    static std::function<void(bool)>& Pending() {
        static std::function<void(bool)> pending;
        return pending;
    }

protected:
    void Initialize(std::function<void(bool)> onFinished) override {
        // Written out here because this class does not derive from Noted. Returning without
        // calling onFinished leaves the core's start open until a test calls Pending.
        Journal().push_back("+Tests.Slow");
        Pending() = std::move(onFinished);
    }
};

VELLORAN_REGISTER(IStore, "Tests.IStore", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(IConfigurable, "Tests.IConfigurable", ICoreServiceBase) {
    // The first argument is the path of the configuration value that names the implementation, the
    // second the name used when that value is absent, as with the fixture's "{}" document.
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(
        "servicesFacade/servicesConfig/testsServiceType", "Tests.DefaultImpl");
}
VELLORAN_REGISTER(Plain, "Tests.Plain", CoreService) {}
VELLORAN_REGISTER(Needy, "Tests.Needy", CoreService) {
    // Names the interface, not a class: Store or SecondStore satisfies it, and the one chosen
    // starts before Needy.
    Declare(type).RequiredServices({"Tests.IStore"});
}
VELLORAN_REGISTER(Late, "Tests.Late", CoreService) {
    // Puts Late behind Needy, and so behind the IStore implementation that Needy waits for.
    Declare(type).InitializeAfterServices({"Tests.Needy"});
}
VELLORAN_REGISTER(Store, "Tests.Store", CoreService, IStore) {}
VELLORAN_REGISTER(SecondStore, "Tests.SecondStore", CoreService, IStore) {}
VELLORAN_REGISTER(DefaultImpl, "Tests.DefaultImpl", CoreService, IConfigurable) {}
VELLORAN_REGISTER(OtherImpl, "Tests.OtherImpl", CoreService, IConfigurable) {}
VELLORAN_REGISTER(CycleA, "Tests.CycleA", CoreService) {
    // CycleA and CycleB wait for each other, so a start that includes both must fail.
    Declare(type).InitializeAfterServices({"Tests.CycleB"});
}
VELLORAN_REGISTER(CycleB, "Tests.CycleB", CoreService) {
    Declare(type).InitializeAfterServices({"Tests.CycleA"});
}
VELLORAN_REGISTER(Slow, "Tests.Slow", AsyncCoreService) {
    Declare(type).ServiceInitializationConfiguration(true);
}

class CoreTest : public frameworktests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Journal().clear();
        Slow::Pending() = nullptr;
        // TearDown removes these by index, so the order here and the indexes there must change
        // together.
        subscriptions_ = {Core::AddInitializationStartedCallback([] { Journal().push_back("started"); }),
                          Core::AddInitializedCallback([] { Journal().push_back("initialized"); }),
                          Core::AddInitializationFailedCallback([] { Journal().push_back("failed"); }),
                          Core::AddDeinitializationStartedCallback([] { Journal().push_back("stopping"); }),
                          Core::AddDeinitializedCallback([] { Journal().push_back("stopped"); })};
    }
    void TearDown() override {
        // Unsubscribing comes before the base TearDown, which may still stop a running core; its
        // events then no longer reach the journal.
        Core::RemoveInitializationStartedCallback(subscriptions_[0]);
        Core::RemoveInitializedCallback(subscriptions_[1]);
        Core::RemoveInitializationFailedCallback(subscriptions_[2]);
        Core::RemoveDeinitializationStartedCallback(subscriptions_[3]);
        Core::RemoveDeinitializedCallback(subscriptions_[4]);
        FrameworkTest::TearDown();
    }
    // Runs the core over these service types (registration names).
    std::optional<bool> Start(std::vector<std::string> names) {
        // The names are captured by copy because the core keeps the source after Start returns; a
        // later Core::Initialize without Start reads the same list again.
        Core::SetServiceTypeSource([names] {
            std::vector<const engine::TypeInfo*> types;
            for (const auto& n : names) types.push_back(engine::TypeRegistry::Find(n));
            return types;
        });
        result_.reset();
        // Empty when the start is still waiting for an asynchronous service. The callback writes
        // to the fixture's member, so the result can still arrive after Start has returned.
        Core::Initialize([this](bool ok) { result_ = ok; });
        return result_;
    }
    std::optional<bool> result_;
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        // Keeps service starts only and drops the sign: "+Tests.Plain" becomes "Tests.Plain",
        // while "started" and "-Tests.Plain" are skipped. Entries must not be empty, since the
        // first character is read unchecked.
        for (const auto& j : Journal())
            if (j[0] == '+') out.push_back(j.substr(1));
        return out;
    }

    std::vector<HandlerId> subscriptions_;
};

// Late stands before Needy and Needy before Store, the reverse of what their declarations demand,
// so a start in plain list order would fail the test.
const std::vector<std::string> kOrderTypes = {"Tests.Late",      "Tests.Needy",         "Tests.Plain",
                                              "Tests.Store",     "Tests.IConfigurable", "Tests.DefaultImpl",
                                              "Tests.OtherImpl", "Tests.IStore"};

TEST_F(CoreTest, ServicesStartInTheOrderTheirDeclarationsGive) {
    EXPECT_EQ(Start(kOrderTypes), true);
    // Late pulls Needy forward and Needy pulls Store, giving Store, Needy, Late; Plain depends on
    // nothing and keeps its place after them. OtherImpl is listed but not started, because only
    // the configured implementation of IConfigurable is used.
    EXPECT_EQ(Started(), (std::vector<std::string>{"Tests.DefaultImpl", "Tests.Store", "Tests.Needy",
                                                   "Tests.Late", "Tests.Plain"}));
    EXPECT_EQ(Journal().front(), "started");
    EXPECT_EQ(Journal().back(), "initialized");
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(Core::GetService<IConfigurable>());
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultImpl>(Core::GetService<IConfigurable>()));

    // Leaves only the stop in the journal, which must be the exact reverse of the start, so that a
    // service stops before those it depends on.
    Journal().clear();
    bool stopped = false;
    Core::Deinitialize([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"stopping", "-Tests.Plain", "-Tests.Late", "-Tests.Needy",
                                                   "-Tests.Store", "-Tests.DefaultImpl", "stopped"}));
    EXPECT_FALSE(Core::GetService<IStore>());
}

TEST_F(CoreTest, ConfigurationChoosesTheImplementationOfAConfigurableService) {
    UseConfig(R"({"servicesFacade":{"servicesConfig":{"testsServiceType":"Tests.OtherImpl"}}})");
    EXPECT_EQ(Start(kOrderTypes), true);
    EXPECT_EQ(Started().front(), "Tests.OtherImpl");
    Core::Deinitialize(nullptr);

    // An unknown type name is logged as an error but does not fail the start; the service is
    // simply absent afterwards.
    UseConfig(R"({"servicesFacade":{"servicesConfig":{"testsServiceType":"Tests.Renamed"}}})");
    EXPECT_EQ(Start(kOrderTypes), true);
    EXPECT_EQ(Logged(LogType::Error, "The reflected type Tests.Renamed was not found in Assembly."), 1u);
    EXPECT_FALSE(Core::GetService<IConfigurable>());
}

// These faults are found while the order is worked out, so the journal holds "started" and
// "failed" with no service entry between them.
TEST_F(CoreTest, BrokenRequirementsStopTheStartBeforeAnyServiceIsMade) {
    struct Case {
        // Two IStore implementations are an error here only because Needy requires that interface;
        // the same pair without Needy starts normally in
        // GetServiceGivesTheImplementationThatStartsFirst.
        std::vector<std::string> types;
        const char* error;
    } cases[] = {
        {{"Tests.Needy"}, "Missing required services: 'Tests.IStore'"},
        {{"Tests.Needy", "Tests.Store", "Tests.SecondStore"},
         "Redundant implementations found of required service types:\n'Tests.IStore': 'Tests.Store', "
         "'Tests.SecondStore'"},
        {{"Tests.CycleA", "Tests.CycleB"}, "Cyclic dependency found on item 'Tests.CycleA'"},
    };
    for (const auto& c : cases) {
        Journal().clear();
        // Cleared for each case, so the count of one below belongs to this case alone. The loop
        // also shows that a failed start leaves the core able to try again.
        log_->Clear();
        EXPECT_EQ(Start(c.types), false) << c.error;
        EXPECT_EQ(Logged(LogType::Error, c.error), 1u) << AllLogText();
        EXPECT_TRUE(Started().empty());
        EXPECT_EQ(Journal(), (std::vector<std::string>{"started", "failed"}));
        EXPECT_FALSE(Core::IsInitialized());
        EXPECT_FALSE(Core::IsInitializing());
    }
}

TEST_F(CoreTest, GetServiceGivesTheImplementationThatStartsFirst) {
    // With no dependencies between them the two keep their list order, so SecondStore answers for
    // IStore, while Store can still be fetched by its own class.
    EXPECT_EQ(Start({"Tests.SecondStore", "Tests.Store"}), true);
    EXPECT_TRUE(std::dynamic_pointer_cast<SecondStore>(Core::GetService<IStore>()));
    EXPECT_TRUE(Core::GetService<Store>());
    EXPECT_FALSE(Core::GetService<Needy>());
}

TEST_F(CoreTest, AsynchronousServiceIsAwaitedAndASecondStartIsIgnored) {
    EXPECT_FALSE(Start({"Tests.Slow", "Tests.Plain"}).has_value());
    EXPECT_TRUE(Core::IsInitializing());
    bool secondCalled = false;
    // Ignored because a start is in progress: its callback is dropped, not queued, and stays
    // uncalled even once the first start succeeds.
    Core::Initialize([&](bool) { secondCalled = true; });
    // Services start one at a time, so Plain has to wait until Slow reports its end.
    EXPECT_EQ(Started(), (std::vector<std::string>{"Tests.Slow"}));

    ASSERT_TRUE(Slow::Pending());
    Slow::Pending()(true);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_FALSE(secondCalled);
    EXPECT_EQ(Started(), (std::vector<std::string>{"Tests.Slow", "Tests.Plain"}));
    EXPECT_EQ(Journal().back(), "initialized");
}

TEST_F(CoreTest, FailingServiceStopsTheStartUnlessItsFailureIsIgnored) {
    EXPECT_FALSE(Start({"Tests.Plain", "Tests.Slow", "Tests.Store"}).has_value());
    Slow::Pending()(false);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Logged(LogType::Error,
                     "Core initialization failed. Service that failed to initialize is 'Tests.Slow'"),
              1u);
    // Store comes after the failing service and is never started.
    EXPECT_EQ(Started(), (std::vector<std::string>{"Tests.Plain", "Tests.Slow"}));
    EXPECT_EQ(Journal().back(), "failed");

    Journal().clear();
    UseConfig(R"({"servicesFacade":{"ignoredInitializationFailureTypes":["Tests.Slow"]}})");
    // Uses the type source left by Start. Slow stores a new callback during this run, so the next
    // line answers the second start, not the first.
    Core::Initialize(nullptr);
    Slow::Pending()(false);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(Journal().back(), "initialized");
}

// The callback must come even though there is nothing to stop, or a caller waiting for it would
// hang.
TEST_F(CoreTest, StoppingBeforeStartingWarnsAndStillCallsBack) {
    bool called = false;
    Core::Deinitialize([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Logged(LogType::Warning, "Cannot start deinitialization process until Core is initialized."),
              1u);
}

TEST_F(CoreTest, InitializerNeedsACoreClass) {
    EXPECT_THROW(CoreInitializer(nullptr), ArgumentException);
    CoreClassInfo noConfig{
        "Tests.NoConfigCore", {}, [](std::type_index, std::shared_ptr<ICoreServiceBase>) {}, {}, {}, {}};
    // The constructor rejects only a null class; this incomplete one is accepted and fails when
    // Initialize is called.
    CoreInitializer initializer(&noConfig);
    EXPECT_THROW(initializer.Initialize(nullptr), InvalidOperationException);
}

TEST_F(CoreTest, ActionWaitingForTheCoreRunsOnceItStarts) {
    int runs = 0;
    Core::WhenInitialized([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Start({"Tests.Plain"});
    EXPECT_EQ(runs, 1);
    // The core is already running, so the action is called at once and the count goes from 1 to 2.
    Core::WhenInitialized([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    Core::Deinitialize(nullptr);
    // Actions are not kept after they have run: a second start leaves the count at 2.
    Start({"Tests.Plain"});
    EXPECT_EQ(runs, 2);
}

}  // namespace coretests

namespace coretests {

// The shipped configuration over every framework service of the program.
TEST_F(CoreTest, ShippedConfigurationStartsEveryFrameworkService) {
    // A file that cannot be opened yields empty text, which the assertion below catches before the
    // configuration is replaced.
    std::ifstream in(std::filesystem::path(engine::Resources::contentRoot()) / "Core" / "config.json");
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    UseConfig(text.str());
    Core::SetServiceTypeSource([] {
        std::vector<const engine::TypeInfo*> types;
        // Test services share the registry with the real ones; letting in CycleA and CycleB alone
        // would make the start fail.
        for (const engine::TypeInfo* t : Core::ScanServiceTypes())
            if (!t->fullName.starts_with("Tests.")) types.push_back(t);
        return types;
    });
    std::optional<bool> result;
    Core::Initialize([&](bool ok) { result = ok; });
    ASSERT_EQ(result, true) << AllLogText();
    EXPECT_TRUE(Core::HostService());
    EXPECT_TRUE(Core::AssetsService());
    EXPECT_TRUE(Core::InputService());
    EXPECT_TRUE(Core::LoggerConfiguratorService());
    // The one accessor here expected to give nothing: the shipped configuration runs without a
    // data service.
    EXPECT_FALSE(Core::DataService());
    EXPECT_TRUE(Core::GetService<IAppLinksService>());
    EXPECT_TRUE(Core::GetService<IFacebookService>());
    EXPECT_TRUE(Core::GetService<IFirebaseService>());
    EXPECT_TRUE(Core::GetService<IGameServicesService>());
    EXPECT_EQ(log_->ErrorCount(), 0u) << AllLogText();
    bool stopped = false;
    Core::Deinitialize([&] { stopped = true; });
    EXPECT_TRUE(stopped);
}

}  // namespace coretests
