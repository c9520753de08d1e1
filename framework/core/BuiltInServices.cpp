/*
 * Declares the service interfaces the core knows and, for the configurable ones, ties each to a
 * configuration path and a default implementation. The registrations are independent of each
 * other; what they share is the path prefix added by KeyOf. Implementations are given by name
 * only, so this code needs no implementation headers.
 */
#include "framework/core/BuiltInServices.h"

#include "framework/assets/IAssetsService.h"
#include "framework/host/IHostService.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

namespace {
// The trailing slash is part of the prefix, because KeyOf joins the two parts without adding one.
constexpr const char* kKeys = "servicesFacade/servicesConfig/";
// KeyOf("dataServiceType") gives "servicesFacade/servicesConfig/dataServiceType", a "/"-separated
// path as PropertyTree resolves it. The last step must match the configuration document letter for
// letter.
std::string KeyOf(const char* name) {
    return std::string(kKeys) + name;
}
}  // namespace

// The configurable built-in services: where the configuration names the implementation, and the
// implementation used when it names none.
VELLORAN_REGISTER(IDataService, "Velloran.IDataService", ICoreServiceBase) {
    // The second argument is the full registered name of the default, so renaming that
    // implementation means changing this string too; the compiler cannot notice a mismatch.
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("dataServiceType"),
                                                                      "Velloran.Data.DataService");
}
VELLORAN_REGISTER(IHostService, "Velloran.IHostService", ICoreServiceBase) {
    // This default sits directly under "Velloran", while others have a further part, as in
    // "Velloran.Input.InputService". The names follow no rule that could be derived from the
    // interface.
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("hostServiceType"),
                                                                      "Velloran.HostService");
}
VELLORAN_REGISTER(IStateService, "Velloran.IStateService", ICoreServiceBase) {
    // The key says "state" but the name says "States"; each string has to be kept as it is
    // spelled.
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("stateServiceType"),
                                                                      "Velloran.States.StateService");
}
VELLORAN_REGISTER(IInputService, "Velloran.IInputService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("inputServiceType"),
                                                                      "Velloran.Input.InputService");
}
VELLORAN_REGISTER(IAssetsService, "Velloran.IAssetsService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("assetsServiceType"),
                                                                      "Velloran.Assets.AssetsService");
}
VELLORAN_REGISTER(IAdvertsService, "Velloran.IAdvertsService", ICoreServiceBase) {
    // Here too key and name differ: "advertsServiceType" leads to a name under
    // "Velloran.Advertisements".
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(
        KeyOf("advertsServiceType"), "Velloran.Advertisements.AdvertsService");
}
VELLORAN_REGISTER(IAudioService, "Velloran.IAudioService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("audioServiceType"),
                                                                      "Velloran.Audio.AudioService");
}
VELLORAN_REGISTER(ILocalizationService, "Velloran.ILocalizationService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(
        KeyOf("localizationServiceType"), "Velloran.Localization.LocalizationService");
}
VELLORAN_REGISTER(IPluginsService, "Velloran.IPluginsService", ICoreServiceBase) {
    // A default name does not promise a running service: PluginsRemoteConfigHandler still tests
    // Core::PluginsService() before going on.
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(
        KeyOf("pluginsServiceType"), "Velloran.TestPlugins.TestPluginsService");
}
VELLORAN_REGISTER(ILoggerConfiguratorService, "Velloran.ILoggerConfiguratorService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(
        KeyOf("loggerConfiguratorServiceType"),
        "Velloran.FilteredLoggerConfigurator.LoggerConfiguratorService");
}
VELLORAN_REGISTER(IDateTimeService, "Velloran.IDateTimeService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType().ServiceTypeKey(KeyOf("dateTimeServiceType"), "");
}
// Slots without a configurable implementation.
VELLORAN_REGISTER(IActivityService, "Velloran.IActivityService", ICoreServiceBase) {
    // With no ServiceTypeKey, this declaration gives neither a configuration path nor a default
    // name, so an "activityServiceType" entry in the configuration would have no effect through
    // it.
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(IUIService, "Velloran.IUIService", ICoreServiceBase) {
    // Making this slot configurable takes a ServiceTypeKey call with a path and a default, as in
    // the declarations above.
    Declare(type).Interface().ServiceIdentifyingType();
}

}  // namespace Velloran
