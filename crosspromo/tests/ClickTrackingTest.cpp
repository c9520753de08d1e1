/*
 * Checks what a click or an impression requests and what it opens. Each click test lays out a
 * DisplayedAdInfo, runs it through ClickTarget to its end and then reads three records: the fake
 * server's request counts, the addresses given to Application, and the apps and store pages opened
 * in the store simulator. Other tests call the address rules, the store links, the impression
 * target and the installed-app filter directly.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/service/LocalAdFilter.h"
#include "crosspromo/tracking/ClickTracking.h"
#include "engine/platform/Application.h"
#include "sims/CrossPromoSims.h"

namespace Velloran::CrossPromo::testing {
namespace {

using engine::Application;
using engine::LogType;
using engine::sim::CrossPromoStoreSim;
using engine::sim::PackageManagerSim;

// Application and the simulators are shared by the whole process, so SetUp clears them, or
// addresses opened by one test would count in the next.
class ClickTrackingTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Application::Reset();
        CrossPromoStoreSim::Get().Reset();
        PackageManagerSim::Get().Reset();
    }
    void TearDown() override {
        Application::Reset();
        CrossPromoTest::TearDown();
    }
    DisplayedAdInfo Info(std::vector<std::string> clickPaths) {
        DisplayedAdInfo info;
        info.placementIdentifier = "default";
        info.promotedAppId = info.bundleId = "com.velloran.other";
        info.vendorBundleId = "com.android.vending";
        // Makes the list present even when no paths are given, so Info({}) means an empty list
        // rather than none.
        info.clickTrackingUrls.emplace();
        for (const auto& path : clickPaths) info.clickTrackingUrls->push_back(server_->Url(path));
        return info;
    }
    // Waits for the click to finish, so the records can be read as soon as it returns.
    bool Click(const DisplayedAdInfo& info) {
        auto clicked = ClickTarget().ExecuteClick(AdUnit::Interstitial, info);
        EXPECT_TRUE(Drive(clicked));
        return clicked.Result();
    }
    int Tracked(const std::string& path) { return server_->CountOf(path); }
};

// Once /track/ok has answered, the second link is not requested, hence the counts of 1 and 0.
TEST_F(ClickTrackingTest, AWebAddressOpensAfterTheFirstTrackingLinkOnly) {
    auto info = Info({"/track/ok", "/track/redirect"});
    info.webUrl = "https://velloran.example/games/other";
    EXPECT_TRUE(Click(info));
    EXPECT_EQ(Tracked("/track/ok"), 1);
    EXPECT_EQ(Tracked("/track/redirect"), 0);
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"https://velloran.example/games/other"}));
}

TEST_F(ClickTrackingTest, AStoreRedirectOpensTheStoreAppOnceAndEndsTheClick) {
    auto info = Info({"/track/ok", "/track/redirect?redirect=true", "/track/redirect"});
    info.storeUrl = "https://play.google.com/store/apps/details?id=com.velloran.other";
    // The result is false although a store page opened, because the redirect ended the click. The
    // address opened is the one redirected to, not storeUrl.
    EXPECT_FALSE(Click(info));
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"market://details?id=com.velloran.redirected"}));
    EXPECT_EQ(Logged(LogType::Log, "[CP] Multiple links redirecting to the store found, ignoring"), 1u);

    // Clicked before: only the redirect links are requested again.
    info.alreadyClicked = true;
    EXPECT_FALSE(Click(info));
    EXPECT_EQ(Tracked("/track/ok"), 1);
    // Two requests came from the first click, one for each redirect link, and one from the second
    // click, for the link marked redirect=true. /track/ok stays at one.
    EXPECT_EQ(Tracked("/track/redirect"), 3);
}

// The same info is clicked twice with only the installed flag, vendor and source changed.
// Installed, it launches the app; otherwise it opens the page of the store that vendorBundleId
// names.
TEST_F(ClickTrackingTest, InstalledGamesLaunchAndOthersOpenTheirVendorsStore) {
    auto info = Info({"/track/ok", "/track/404"});
    info.isInstalled = true;
    EXPECT_TRUE(Click(info));
    EXPECT_EQ(Tracked("/track/404"), 0);
    EXPECT_EQ(CrossPromoStoreSim::Get().appsOpened, (std::vector<std::string>{"com.velloran.other"}));

    info.isInstalled = false;
    info.vendorBundleId = "com.amazon.venezia";
    // The space and the & must be encoded, giving cross%20promo%26x; a raw & would start another
    // parameter.
    info.utmSource = "cross promo&x";
    EXPECT_TRUE(Click(info));
    ASSERT_EQ(CrossPromoStoreSim::Get().opened.size(), 1u);
    EXPECT_EQ(CrossPromoStoreSim::Get().opened[0].second,
              "https://www.amazon.com/gp/mas/dl/android?p=com.velloran.other&utm_source=cross%20promo%26x");
    // Store pages built from the vendor go through the store simulator, so Application sees no
    // address.
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(ClickTrackingTest, RefusedAddressesAndPackageNamesOpenNothing) {
    struct Case {
        std::string webUrl, storeUrl, bundleId, vendor, message;
    } cases[] = {
        {"javascript:alert(1)", "", "com.velloran.other", "com.android.vending", "only https and store addresses"},
        {"", "http://play.google.com/x", "com.velloran.other", "com.android.vending", "must lead to a known store"},
        {"", "https://evil.example/store/apps/details?id=x", "com.velloran.other", "com.android.vending",
         "must lead to a known store"},
        {"", "market://search?q=x", "com.velloran.other", "com.android.vending", "must lead to a known store"},
        {"market://search?q=x", "", "com.velloran.other", "com.android.vending", "only https and store addresses"},
        {"", "", "com.velloran.other;rm -rf", "com.android.vending", "Not a package name"},
        {"", "", "com.velloran.other", "com.unknown.store", "Store no supported! Vendor bundle id: com.unknown.store."},
    };
    // The rows have no tracking links, so the outcome depends on the addresses, package name and
    // vendor alone. A row that leaves both addresses empty falls through to the package and vendor
    // checks.
    for (const auto& c : cases) {
        auto info = Info({});
        info.webUrl = c.webUrl;
        info.storeUrl = c.storeUrl;
        info.bundleId = c.bundleId;
        info.vendorBundleId = c.vendor;
        EXPECT_FALSE(Click(info)) << c.message;
        // At least one, since several rows share a message and the log runs through the whole
        // test.
        EXPECT_GE(Logged(LogType::Error, c.message), 1u) << c.message;
    }
    EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_TRUE(CrossPromoStoreSim::Get().opened.empty());

}

TEST_F(ClickTrackingTest, StoreAddressesAndRedirectsOpenOnlyOnTheStoresList) {
    struct Case {
        std::string address;
        bool store;  // may open as a store address, and be followed as a redirect
        bool web;    // may open as a web address
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=x", true, true},
        {"https://www.amazon.com/gp/mas/dl/android?p=x", true, true},
        {"https://apps.samsung.com/appquery/appDetail.as?appId=x", true, true},
        {"market://details?id=x", true, true},
        {"amzn://apps/android?p=x", true, true},
        {"samsungapps://ProductDetail/x", true, true},
        {"https://velloran.example/games/x", false, true},
        {"https://play.google.com.evil.example/store/apps/details?id=x", false, true},
        {"https://play.google.com@evil.example/store/apps/details?id=x", false, true},
        {"market://evil.example/details?id=x", false, false},
        {"amzn://evil.example/android?p=x", false, false},
        {"http://play.google.com/store/apps/details?id=x", false, false},
        {"intent://x", false, false},
        {"javascript:alert(1)", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenPolicy::MayOpenStore(c.address), c.store) << c.address;
        EXPECT_EQ(OpenPolicy::MayFollowRedirect(c.address), c.store) << c.address;
        EXPECT_EQ(OpenPolicy::MayOpen(c.address), c.web) << c.address;
    }
    // A store address of the list opens as it is.
    auto info = Info({});
    // The vendor in this info is com.android.vending, yet the amzn address opens unchanged: a
    // given store address wins over the vendor's own link.
    info.storeUrl = "amzn://apps/android?p=com.velloran.other";
    EXPECT_TRUE(Click(info));
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"amzn://apps/android?p=com.velloran.other"}));
}

// An empty source adds no parameter at all. The Samsung link has no query, so its source is
// appended with & straight after the package.
TEST_F(ClickTrackingTest, StoreLinksPerVendor) {
    EXPECT_EQ(AndroidStore::GetStoreLink("com.a.b", "com.android.vending", ""),
              "https://play.google.com/store/apps/details?id=com.a.b");
    EXPECT_EQ(AndroidStore::GetStoreLink("com.a.b", "com.sec.android.app.samsungapps", "u"),
              "samsungapps://ProductDetail/com.a.b&utm_source=u");
    EXPECT_THROW(AndroidStore::GetStoreLink("com.a.b", "com.apple.appstore", ""), std::invalid_argument);
}

// The empty address raises the event but sends no request: three addresses give three events, two
// requests and one logged failure, and the result is still true.
TEST_F(ClickTrackingTest, ImpressionsRequestEveryAddressAndRaiseTheEventForEach) {
    DisplayedAdInfo info;
    info.impressionTrackingUrls = std::vector<std::string>{server_->Url("/track/ok"), "", server_->Url("/track/404")};
    int raised = 0;
    auto id = DefaultImpressionTarget::Impression().Add([&](DisplayedAdInfo) { ++raised; });
    auto delivered = DefaultImpressionTarget().ExecuteImpression(AdUnit::Banner, info);
    ASSERT_TRUE(Drive(delivered));
    // The event is static and the handler refers to the local counter, so it must be removed
    // before this test returns.
    DefaultImpressionTarget::Impression().Remove(id);
    EXPECT_TRUE(delivered.Result());
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Tracked("/track/ok") + Tracked("/track/404"), 2);
    EXPECT_EQ(Logged(LogType::Log, "[CP] Impression tracking request was failure."), 1u);
}

TEST_F(ClickTrackingTest, TheInstalledAppFilterAsksThePackageManager) {
    PackageManagerSim::Get().installed = {"com.velloran.installed"};
    LocalAdFilter filter;
    EXPECT_FALSE(filter.IsTargetAppNotInstalled({"com.velloran.installed", "", "", "", ""}));
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"com.velloran.other", "", "", "", ""}));
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"", "", "", "", ""}));
    // With the package manager failing, even the installed game counts as absent and its ad may be
    // shown.
    PackageManagerSim::Get().fail = true;
    EXPECT_TRUE(filter.CanShowAd({"com.velloran.installed", "", "", "", ""}));
    EXPECT_EQ(filter.GetIosSchema({"", "42", "", "", ""}), "NewPluginManager42");
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
