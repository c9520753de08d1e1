/*
 * Asks the package manager, reached through the player's current activity, for the package's
 * launch intent and reads a null one as not installed.
 */
#include "crosspromo/service/LocalAdFilter.h"

#include "engine/platform/AndroidBridge.h"

namespace Velloran::CrossPromo {

bool LocalAdFilter::IsTargetAppNotInstalled(const AdFilterArgs& args) {
    // No lookup is made for an empty id.
    if (args.bundleId.empty()) return true;
    // Declared outside the try so they are disposed after a caught exception too.
    engine::AndroidJavaObject activity, packageManager, intent;
    bool notInstalled = true;
    try {
        const engine::AndroidJavaClass player(PlayerClass);
        activity = player.GetStaticObject("currentActivity");
        packageManager = activity.CallObject("getPackageManager");
        intent = packageManager.CallObject("getLaunchIntentForPackage", args.bundleId);
        notInstalled = intent.IsNull();
    } catch (const std::exception&) {
        notInstalled = true;
    }
    intent.Dispose();
    packageManager.Dispose();
    activity.Dispose();
    return notInstalled;
}

}  // namespace Velloran::CrossPromo
