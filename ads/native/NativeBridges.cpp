/*
 * Wraps a few Android SDK calls and the plain data they take. Each bridge call looks up its Java
 * class or singleton anew and keeps no handle, so nothing here has to be set up first. Values
 * bound for Java go through ToNativeMap, which boxes them one at a time with NativeObject, while
 * region codes coming back go through the country table in ToAlpha2. The split functions work on
 * text alone and touch nothing native.
 */
#include "ads/native/NativeBridges.h"

#include <cctype>
#include <unordered_map>

#include "engine/diag/Debug.h"
#include "framework/core/Core.h"
#include "framework/privacy/IConsentService.h"

namespace Fernwick::Brisklite {

ENGINE_REGISTER(DeviceRegionMechanism, "Fernwick.Brisklite.DeviceRegionMechanism", engine::MonoBehaviour) {
    type.Field("nativeUtilityClassName", &DeviceRegionMechanism::nativeUtilityClassName);
}

namespace {

// Three-letter country codes and their two-letter forms (ISO 3166-1), with two older codes.
const std::unordered_map<std::string, std::string>& CountryTable() {
    // Built once, on the first lookup, and shared for the rest of the run. Keys must be upper
    // case, because ToAlpha2 raises its input before searching. Keep each key once: with a
    // repeated key the language does not say which entry is kept.
    static const std::unordered_map<std::string, std::string> table{
        {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"},
        {"AZE", "AZ"}, {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"},
        {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRN", "BN"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"},
        {"CHN", "CN"}, {"COL", "CO"}, {"CRI", "CR"}, {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"},
        {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"},
        {"FRA", "FR"}, {"FRO", "FO"}, {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"}, {"GRL", "GL"}, {"GTM", "GT"},
        {"HKG", "HK"}, {"HND", "HN"}, {"HRV", "HR"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"}, {"IRL", "IE"},
        {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"},
        {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"}, {"KOR", "KR"}, {"KWT", "KW"},
        {"LAO", "LA"}, {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"},
        {"LVA", "LV"}, {"MAC", "MO"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"},
        {"MLT", "MT"}, {"MNE", "ME"}, {"MNG", "MN"}, {"MYS", "MY"}, {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"},
        {"NOR", "NO"}, {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"}, {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"},
        {"PHL", "PH"}, {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"}, {"QAT", "QA"}, {"ROU", "RO"},
        {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SEN", "SN"}, {"SGP", "SG"}, {"SLV", "SV"}, {"SRB", "RS"},
        {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SYR", "SY"}, {"THA", "TH"}, {"TKM", "TM"}, {"TTO", "TT"},
        {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"}, {"USA", "US"}, {"UZB", "UZ"},
        {"VEN", "VE"}, {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"}, {"SCG", "CS"}, {"TAJ", "TJ"},
    };
    return table;
}

// Java collections hold objects, not primitives, so each alternative is boxed in its matching
// class. The width is kept: int32_t 5 becomes an Integer and int64_t 5 a Long, which Java does not
// treat as equal. A new alternative in NativeValue needs its own overload here.
engine::AndroidJavaObject NativeObject(const NativeValue& value) {
    struct Make {
        engine::AndroidJavaObject operator()(std::monostate) const {
            // Stops the whole conversion: the exception leaves ToNativeMap before it returns, so
            // the caller does not get a partly filled map.
            throw engine::AndroidJavaException("a map value without a native class cannot be converted");
        }
        engine::AndroidJavaObject operator()(const std::string& v) const {
            return engine::AndroidJavaObject("java.lang.String", {v});
        }
        engine::AndroidJavaObject operator()(bool v) const { return engine::AndroidJavaObject("java.lang.Boolean", {v}); }
        engine::AndroidJavaObject operator()(int32_t v) const { return engine::AndroidJavaObject("java.lang.Integer", {v}); }
        engine::AndroidJavaObject operator()(int64_t v) const { return engine::AndroidJavaObject("java.lang.Long", {v}); }
        engine::AndroidJavaObject operator()(float v) const { return engine::AndroidJavaObject("java.lang.Float", {v}); }
        engine::AndroidJavaObject operator()(double v) const { return engine::AndroidJavaObject("java.lang.Double", {v}); }
    };
    return std::visit(Make{}, value);
}

}  // namespace

// The class name is read on each call, so a changed setting takes effect at the next one.
std::string DeviceRegionMechanism::GetRegion() const {
    engine::AndroidJavaClass utility(nativeUtilityClassName);
    engine::AndroidJavaObject instance = utility.GetStaticObject("instance");
    return ToAlpha2(instance.Call("getISOCountry").AsString());
}

// Letter case is ignored: "deu" becomes "DEU" and gives "DE". The keys have three letters, so a
// two-letter "DE" is not found and gives "US", as does an empty code.
std::string DeviceRegionMechanism::ToAlpha2(std::string_view code) {
    std::string upper(code);
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto& table = CountryTable();
    auto it = table.find(upper);
    return it == table.end() ? "US" : it->second;
}

void AdQualityBridge::Initialize(const std::string& appKey) {
    engine::AndroidJavaObject sdk = engine::AndroidJavaClass(SdkClass).CallStaticObject("getInstance");
    // The activity is fetched at the moment of the call and not stored, since Android can replace
    // it during a run.
    engine::AndroidJavaObject activity = engine::AndroidJavaClass(PlayerClass).GetStaticObject("currentActivity");
    sdk.Call("initialize", activity, appKey);
}

void AdQualityBridge::SetUserConsent(bool granted) {
    engine::AndroidJavaClass(SdkClass).CallStaticObject("getInstance").Call("setUserConsent", granted);
}

// A missing consent service counts as no consent, and so does every status other than Granted.
bool FacebookDataProcessingConsent::IsConsentGranted(const std::string& serviceIdentifier) {
    auto consent = Velloran::Core::GetService<Velloran::Privacy::IConsentService>();
    return consent && consent->GetConsentStatus(serviceIdentifier) == Velloran::Privacy::ConsentStatus::Granted;
}

void FacebookDataProcessingConsent::Apply() {
    // Without consent no native call is made, so the SDK's options stay as they were.
    if (!IsConsentGranted(ServiceId)) return;
    engine::AndroidJavaObject none =
        engine::AndroidJavaClass("java.lang.reflect.Array").CallStaticObject("newInstance", "java.lang.String", int32_t{0});
    engine::AndroidJavaClass(SettingsClass).CallStatic("setDataProcessingOptions", none, int32_t{0}, int32_t{0});
}

// The entries are put in key order, but a Java HashMap keeps no order of its own, so native
// readers must not rely on one. Keys are unique already, so no put replaces an earlier entry.
engine::AndroidJavaObject NativeMapConverter::ToNativeMap(const std::map<std::string, NativeValue>& map) {
    engine::AndroidJavaObject hashMap("java.util.HashMap");
    for (const auto& [key, value] : map)
        hashMap.Call("put", engine::AndroidJavaObject("java.lang.String", {key}), NativeObject(value));
    return hashMap;
}

// Wraps each string as a NativeValue and passes the result to the other overload, so boxing stays
// in one place. Strings have a native class, so the no-value exception cannot arise here.
engine::AndroidJavaObject NativeMapConverter::ToNativeMap(const std::map<std::string, std::string>& map) {
    std::map<std::string, NativeValue> values;
    for (const auto& [key, value] : map) values.emplace(key, value);
    return ToNativeMap(values);
}

void SdkDebugLog::Log(const std::string& message) {
    engine::Debug::Log(message);
}

// Cuts at each separator and copies the pieces, so the result does not depend on the lifetime of
// text. "a,,b" gives "a", "", "b" with None and "a", "b" with RemoveEmptyEntries. Empty text gives
// one empty piece with None and an empty vector otherwise.
std::vector<std::string> StringSplitHelpers::Split(std::string_view text, char separator, SplitOptions options) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!piece.empty() || options == SplitOptions::None) out.emplace_back(piece);
        if (end == std::string_view::npos) return out;
        // A separator at the very end makes start equal to the length, which substr still accepts:
        // "a," yields "a" and then an empty piece.
        start = end + 1;
    }
}

std::vector<std::string> StringSplitHelpers::SplitRemoveEmpty(std::string_view text, char separator) {
    return Split(text, separator, SplitOptions::RemoveEmptyEntries);
}

std::vector<std::string> StringSplitHelpers::SplitKeepEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    // find with an empty separator would match at start again and again without moving on, so the
    // loop would not end; the text is returned whole instead.
    if (separator.empty()) return {std::string(text)};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        // Steps over the full separator, so matches do not overlap: "a:::b" split at "::" gives
        // "a" and ":b".
        start = end + separator.size();
    }
}

}  // namespace Fernwick::Brisklite
