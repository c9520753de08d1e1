/*
 * Runs boosts that last for a time, with each end kept as a UTC instant in text so that time also
 * passes while the app is closed. Awake lays the stored state over the configured list and
 * switches off what has ended; Initialise then announces the active ones and listens for ads.
 * Update ticks about once a second, and Activate starts or extends a boost; both save the whole
 * list. Seconds counted during an ad are added back to the end times. TimedUpgradePopup follows
 * the events of a single boost.
 */
#include "progression/upgrades/TimedUpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "ads/core/AdsManager.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/time/TimeSpan.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "engine/core/RecordKeys.h"
#include "progression/util/AssetReferenceJson.h"
#include "engine/text/JsonText.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;

ENGINE_REGISTER(TimedUpgradeManager, "TimedUpgradeManager", engine::MonoBehaviour) {
    type.Field("upgrades", &TimedUpgradeManager::upgrades);
}

ENGINE_REGISTER(TimedUpgradePopup, "TimedUpgradePopup", UIPanel) {
    RegisterUIPanelFields<TimedUpgradePopup>(type);
    type.Field("timedUpgradeID", &TimedUpgradePopup::timedUpgradeID)
        .Field("icon", &TimedUpgradePopup::icon)
        .Field("time", &TimedUpgradePopup::time)
        .Field("affect", &TimedUpgradePopup::affect);
}

namespace {

constexpr const char* kInstantFormat = "o";

DateTime Utc(DateTime value) { return DateTime::SpecifyKind(value, DateTimeKind::Utc); }

}  // namespace

// ---- TimedUpgrade ---------------------------------------------------------------------------------

void TimedUpgrade::CopyValues(const TimedUpgrade& other) {
    id = other.id;
    name = other.name;
    longDescription = other.longDescription;
    affectDescription = other.affectDescription;
    icon = other.icon;
    maxSeconds = other.maxSeconds;
    expireOnAppReload = other.expireOnAppReload;
    isActive = other.isActive;
    isPermament = other.isPermament;
    endTime = other.endTime;
}

DateTime TimedUpgrade::GetEndTime() const {
    if (endTime.empty()) return DateTime::UtcNow();
    // An unreadable text yields the earliest instant, so a timed boost counts as long ended.
    DateTime parsed;
    // A text with a zone is the instant it names; one without (an older save) is local time.
    if (!DateTime::TryParse(endTime, parsed, DateTimeStyles::AdjustToUniversal | DateTimeStyles::AssumeLocal))
        return Utc(DateTime::MinValue);
    return Utc(parsed);
}

void TimedUpgrade::SetEndTime(DateTime utc) { endTime = Utc(utc).ToString(kInstantFormat); }

double TimedUpgrade::GetRemainingSeconds() const { return (GetEndTime() - DateTime::UtcNow()).TotalSeconds(); }

std::string TimedUpgrade::GetRemainingText() const {
    const double remaining = GetRemainingSeconds();
    // Floored, and held at 0 past the end. Minutes are taken over the whole total and reduced
    // modulo 60 only when hours are shown: 3725.9 seconds give 1, 62 and 5 and print as 1:02:05,
    // while 125 print as 2:05.
    const long long total = remaining > 0 ? static_cast<long long>(std::floor(remaining)) : 0;
    const long long hours = total / 3600;
    const long long minutes = total / 60;
    const long long seconds = total % 60;
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes % 60, seconds);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    return text;
}

void TimedUpgrade::Expire() {
    // Only moves the end into the past; isActive and onExpire are left to the next Tick. A
    // permanent boost is untouched.
    if (!isPermament) SetEndTime(DateTime::MinValue);
}

void to_json(engine::Json& j, const TimedUpgrade& upgrade) {
    // Writes the full definition, but Load takes back only isActive, isPermament and endTime,
    // matched by id; texts, icon and maxSeconds stay as configured.
    j = engine::Json{{"id", upgrade.id},
                     {"name", upgrade.name},
                     {"longDescription", upgrade.longDescription},
                     {"affectDescription", upgrade.affectDescription},
                     {"icon", AssetReferenceJson::Write(upgrade.icon.get())},
                     {"maxSeconds", upgrade.maxSeconds},
                     {"expireOnAppReload", upgrade.expireOnAppReload},
                     {"isActive", upgrade.isActive},
                     {"isPermament", upgrade.isPermament},
                     {"endTime", upgrade.endTime}};
}

void from_json(const engine::Json& j, TimedUpgrade& upgrade) {
    if (!engine::IsRecordObject(j, "TimedUpgrade")) return;
    auto read = [&j](const char* key, auto& into) { engine::ReadRecordKey(j, "TimedUpgrade", key, into); };
    read("id", upgrade.id);
    read("name", upgrade.name);
    read("longDescription", upgrade.longDescription);
    read("affectDescription", upgrade.affectDescription);
    if (j.contains("icon")) upgrade.icon = AssetReferenceJson::Read<engine::Sprite>(j["icon"]);
    read("maxSeconds", upgrade.maxSeconds);
    read("expireOnAppReload", upgrade.expireOnAppReload);
    read("isActive", upgrade.isActive);
    read("isPermament", upgrade.isPermament);
    read("endTime", upgrade.endTime);
}

// ---- TimedUpgradeManager --------------------------------------------------------------------------

TimedUpgrade* TimedUpgradeManager::GetUpgrade(std::string_view id) {
    TimedUpgradeManager* manager = instance();
    if (!manager) return nullptr;
    // The first match wins if an id is listed twice. The pointer leads into the manager's own
    // list, so it must not be used once the manager is gone.
    for (TimedUpgrade& upgrade : manager->upgrades)
        if (upgrade.id == id) return &upgrade;
    return nullptr;
}

TimedUpgrade* TimedUpgradeManager::Activate(std::string_view id, double seconds, bool permanent) {
    TimedUpgrade* upgrade = nullptr;
    for (TimedUpgrade& candidate : upgrades)
        if (candidate.id == id) {
            upgrade = &candidate;
            break;
        }
    if (!upgrade) {
        engine::Debug::LogError("No timed upgrade '" + std::string(id) + "' is configured", this);
        return nullptr;
    }
    // Set on each call, so activating with permanent false turns a permanent boost back into a
    // timed one.
    upgrade->isPermament = permanent;
    if (upgrade->isActive) {
        // A boost may be past its end until the next Tick; without the floor at 0 the room under
        // maxSeconds would come out too large. With maxSeconds 600 and 500 left, activating 300
        // adds just 100; with 600 or more left nothing is added. A maxSeconds of 0 means no cap.
        const double remaining = std::max(upgrade->GetRemainingSeconds(), 0.0);
        if (upgrade->maxSeconds == 0)
            upgrade->SetEndTime(upgrade->GetEndTime().AddSeconds(seconds));
        else if (remaining < upgrade->maxSeconds)
            upgrade->SetEndTime(upgrade->GetEndTime().AddSeconds(std::min(seconds, upgrade->maxSeconds - remaining)));
    } else {
        upgrade->isActive = true;
        // A new start counts from now, since the stored end belongs to an earlier run. onBegin
        // follows once the end is set and is not raised for an extension.
        upgrade->SetEndTime(DateTime::UtcNow().AddSeconds(seconds));
        upgrade->onBegin.Raise();
    }
    upgrade->onValueChanged.Raise();
    Save();
    return upgrade;
}

void TimedUpgradeManager::Tick() {
    for (TimedUpgrade& upgrade : upgrades) {
        // A permanent boost stays active whatever its end time. For the others isActive is cleared
        // before onExpire, so listeners find the boost already off.
        if (!upgrade.isActive || upgrade.isPermament || upgrade.GetRemainingSeconds() > 0) continue;
        upgrade.isActive = false;
        upgrade.onExpire.Raise();
    }
    Save();
}

void TimedUpgradeManager::Save() {
    engine::Json data = engine::Json::array();
    for (const TimedUpgrade& upgrade : upgrades) data.push_back(upgrade);
    engine::PlayerPrefs::SetString(kStoredKey, engine::Json{{"data", std::move(data)}}.dump());
}

void TimedUpgradeManager::Load() {
    const std::string text = engine::PlayerPrefs::GetString(kStoredKey, "");
    if (text.empty()) return;
    engine::Json stored;
    try {
        stored = engine::ParseLimitedJsonOrThrow(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Stored timed upgrades are corrupt; they start inactive (") + e.what() + ")",
                                this);
        return;
    }
    if (!stored.is_object() || !stored.contains("data") || !stored["data"].is_array()) return;
    for (const engine::Json& entry : stored["data"]) {
        // Entries are matched to the configured list, which decides what exists: a stored id that
        // is no longer listed is skipped and is missing from the next Save. The type tests come
        // before get because it throws on a value of another type.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        const std::string id = entry["id"].get<std::string>();
        for (TimedUpgrade& upgrade : upgrades) {
            if (upgrade.id != id) continue;
            if (entry.contains("isActive") && entry["isActive"].is_boolean()) upgrade.isActive = entry["isActive"].get<bool>();
            if (entry.contains("isPermament") && entry["isPermament"].is_boolean())
                upgrade.isPermament = entry["isPermament"].get<bool>();
            if (entry.contains("endTime") && entry["endTime"].is_string()) upgrade.endTime = entry["endTime"].get<std::string>();
            break;
        }
    }
}

void TimedUpgradeManager::ExpireOnReload() {
    for (TimedUpgrade& upgrade : upgrades)
        if (upgrade.expireOnAppReload) upgrade.Expire();
}

void TimedUpgradeManager::PauseForAd() { paused = true; }

void TimedUpgradeManager::ResumeAfterAd() {
    paused = false;
    // Gives back the time of the ad: with pausedSeconds at 30, a boost down to 10 seconds returns
    // to 40. The count is then zeroed so that the next ad starts afresh.
    ShiftEndTimes(pausedSeconds);
    pausedSeconds = 0;
}

void TimedUpgradeManager::ShiftEndTimes(float seconds) {
    for (TimedUpgrade& upgrade : upgrades) {
        if (!upgrade.isActive || upgrade.isPermament || upgrade.GetRemainingSeconds() < 0) continue;
        upgrade.SetEndTime(upgrade.GetEndTime().AddSeconds(seconds));
        upgrade.onValueChanged.Raise();
    }
}

void TimedUpgradeManager::Awake() {
    SafeInstancedBehaviour::Awake();
    // Load has to precede Tick, because Tick ends with a Save that would otherwise replace the
    // stored state with the configured one.
    Load();
    Tick();
}

void TimedUpgradeManager::Start() {
    engine::Ref<TimedUpgradeManager> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (TimedUpgradeManager* manager = self.get()) manager->Initialise();
        },
        0);
}

void TimedUpgradeManager::Initialise() {
    ExpireOnReload();
    // Load raises no events, so boosts restored as active announce their start here.
    for (TimedUpgrade& upgrade : upgrades)
        if (upgrade.isActive) upgrade.onBegin.Raise();
    // Dropping the old subscriptions first keeps one handler per event if this runs again.
    AdsManager::onAdStarted.Unsubscribe(adShown_);
    AdsManager::onAdFinished.Unsubscribe(adClosed_);
    adShown_ = AdsManager::onAdStarted.Subscribe(this, [this] { PauseForAd(); });
    adClosed_ = AdsManager::onAdFinished.Subscribe(this, [this] { ResumeAfterAd(); });
}

void TimedUpgradeManager::Update() {
    if (paused) {
        // Unscaled time still counts when the game's time scale is 0. Returning here keeps Tick
        // from ending a boost during the ad.
        pausedSeconds += engine::Time::unscaledDeltaTime();
        return;
    }
    const float now = engine::Time::time();
    // Leaves more than a second between ticks, because each one writes the whole list to
    // PlayerPrefs.
    if (now - lastTickTime <= 1.0f) return;
    lastTickTime = now;
    Tick();
    for (TimedUpgrade& upgrade : upgrades)
        if (upgrade.isActive) upgrade.onValueChanged.Raise();
}

void TimedUpgradeManager::OnApplicationPause(bool pausing) {
    // Coming back to the app counts as a reload here, as does regaining focus below; the next Tick
    // switches the boosts off.
    if (!pausing) ExpireOnReload();
}

void TimedUpgradeManager::OnApplicationFocus(bool focused) {
    if (focused) ExpireOnReload();
}

void TimedUpgradeManager::OnDestroy() {
    AdsManager::onAdStarted.Unsubscribe(adShown_);
    AdsManager::onAdFinished.Unsubscribe(adClosed_);
}

// ---- TimedUpgradePopup ----------------------------------------------------------------------------

void TimedUpgradePopup::Start() {
    UIPanel::Start();
    Bind(TimedUpgradeManager::GetUpgrade(timedUpgradeID));
}

void TimedUpgradePopup::Bind(TimedUpgrade* value) {
    // Releases the previous boost first; a null value then leaves the popup unbound and logs the
    // error.
    Unbind();
    upgrade = value;
    if (!upgrade) {
        engine::Debug::LogError("No timed upgrade '" + timedUpgradeID + "' to show", this);
        return;
    }
    owner_ = TimedUpgradeManager::instance();
    if (icon) icon->set_sprite(upgrade->icon.get());
    if (affect) affect->set_text(upgrade->affectDescription);
    if (time) time->set_text(upgrade->isActive && !upgrade->isPermament ? upgrade->GetRemainingText() : std::string());
    const std::string id = upgrade->id;
    begin_ = upgrade->onBegin.Subscribe(this, [this, id] {
        engine::Debug::Log(id + " started", this);
        Show();
    });
    expire_ = upgrade->onExpire.Subscribe(this, [this] { Hide(); });
    valueChanged_ = upgrade->onValueChanged.Subscribe(this, [this] { UpdateTime(); });
    UpdateTime();
    // A boost that is already running may have raised onBegin before this subscription, so it is
    // shown at once.
    if (upgrade->isActive) Show();
}

void TimedUpgradePopup::UpdateTime() {
    if (!upgrade || !time) return;
    time->set_text(upgrade->isPermament ? std::string() : upgrade->GetRemainingText());
}

void TimedUpgradePopup::Unbind() {
    // The boost lives in its manager's list: only touched while that manager exists.
    if (upgrade && owner_) {
        upgrade->onBegin.Unsubscribe(begin_);
        upgrade->onExpire.Unsubscribe(expire_);
        upgrade->onValueChanged.Unsubscribe(valueChanged_);
    }
    // Cleared even when nothing was unsubscribed, so a later call, such as the one from OnDestroy,
    // finds nothing to do.
    upgrade = nullptr;
    owner_ = nullptr;
}

void TimedUpgradePopup::OnDestroy() { Unbind(); }
