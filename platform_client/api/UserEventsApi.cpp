#include "platform_client/api/UserEventsApi.h"

#include "engine/core/TypeRegistry.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"

namespace KorrinSDK {
namespace {

using namespace API::Quests;

// Values read the way a quest answer is read: a missing key or a value of another kind reads as
// empty text, 0 or false; numbers and booleans read as text where text is asked for.
std::string Text(const engine::Json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

double Number(const engine::Json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    return 0;
}

bool Flag(const engine::Json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return it->get<std::string>() == "true";
    return false;
}

const engine::Json& Child(const engine::Json& node, const char* key) {
    static const engine::Json empty = engine::Json::object();
    auto it = node.find(key);
    return it != node.end() && it->is_object() ? *it : empty;
}

void ReadParameters(const engine::Json& node, SparkEventParameters& out) {
    out.goal = Number(node, "goal");
    out.endDate = Text(node, "endDate");
    out.startDate = Text(node, "startDate");
}

void ReadParameters(const engine::Json& node, ScoreEventParameters& out) {
    out.goal = Number(node, "goal");
    out.endDate = Text(node, "endDate");
    out.scoreType = Text(node, "scoreType");
    out.startDate = Text(node, "startDate");
}

void ReadParameters(const engine::Json& node, SparkEventCategroyParameters& out) {
    out.sparks = Number(node, "sparks");
    out.canRepeat = Flag(node, "canRepeat");
    out.recurring = Text(node, "recurring");
}

void ReadParameters(const engine::Json& node, ScoreEventCategroyParameters& out) {
    out.sparks = Number(node, "sparks");
    out.canRepeat = Flag(node, "canRepeat");
}

template <class Event>
Event ReadEvent(const engine::Json& node) {
    Event event;
    event.id = Text(node, "id");
    event.name = Text(node, "name");
    event.description = Text(node, "description");
    event.type = Text(node, "type");
    ReadParameters(Child(node, "parameters"), event.parameters);
    event.taskId = Text(node, "taskId");
    event.autoComplete = Flag(node, "autoComplete");
    event.category = Text(node, "category");
    ReadParameters(Child(node, "categoryParameters"), event.categroyParameters);
    event.createdAt = Text(node, "createdAt");
    event.updatedAt = Text(node, "updatedAt");
    event.claimed = Flag(node, "claimed");
    event.progress = Number(node, "progress");
    event.completed = Flag(node, "completed");
    return event;
}

// The quests of one answer whose "type" is `type`, in order. The quests are the answer's direct
// children; a bare list answer arrives wrapped as {"list": [...]} and is looked into.
template <class Event>
std::vector<Event> ReadQuests(const engine::Json& answer, const char* type) {
    const engine::Json* quests = &answer;
    if (KorrinRequestRunner::IsWrappedList(answer)) quests = &answer["list"];
    std::vector<Event> events;
    if (!quests->is_structured()) return events;
    for (const engine::Json& child : *quests) {
        if (!child.is_object() || Text(child, "type") != type) continue;
        events.push_back(ReadEvent<Event>(child));
    }
    return events;
}

}  // namespace

engine::Task<UserEventsApi::UserEvents> UserEventsApi::GetUserSparkEvents() {
    UserEvents events;
    auto sparks = co_await PlatformApiClient::DoGet<engine::Json>("userEvents/sparks", true, true, true);
    events.sparksLoaded = sparks.success;
    if (sparks.success && sparks.record) events.sparkEvents = ReadQuests<UserSparkEvent>(*sparks.record, "SPARK");
    auto scores = co_await PlatformApiClient::DoGet<engine::Json>("userEvents/scores", true, true, true);
    if (scores.success && scores.record) events.scoreEvents = ReadQuests<UserScoreEvent>(*scores.record, "SCORE");
    co_return events;
}

engine::Task<bool> UserEventsApi::ClaimEventReward(std::string eventId) {
    auto segment = PlatformPath::Segment(eventId);
    if (!segment) co_return false;
    auto result = co_await PlatformApiClient::DoPost<engine::Json>("userEvents/quests/claim/" + *segment,
                                                                   engine::Json::object(), true, false, true);
    co_return result.success;
}

}  // namespace KorrinSDK
