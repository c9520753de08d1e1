// Authored calls of UI events: invoking a method by name, and their JSON form
// [{"target": <reference>, "method": "OnClickCollect", "argument": 2}].
#include "engine/ui/UIEvent.h"

#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

// Dispatches one authored call. An unset or destroyed target, or an empty method name, is skipped
// without a message.
void InvokePersistent(const PersistentCall& call, const MessageArg& eventValue) {
    Object* target = call.target.get();
    if (!target || call.method.empty()) return;
    const MessageArg& arg =
        std::holds_alternative<std::monostate>(call.argument) ? eventValue : call.argument;
    // A behaviour is addressed directly and an unknown method is logged, whereas a GameObject gets
    // the message through SendMessage with no check here. Other objects cannot receive calls.
    if (auto* behaviour = dynamic_cast<MonoBehaviour*>(target)) {
        if (!behaviour->ReceiveMessage(call.method, arg))
            Debug::LogError("UI event: '" + behaviour->name() + "' has no method '" + call.method + "'",
                            behaviour);
    } else if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->SendMessage(call.method, arg);
    } else {
        Debug::LogError("UI event: '" + target->name() + "' can't receive '" + call.method + "'", target);
    }
}

Json PersistentCallsToJson(const std::vector<PersistentCall>& calls, const ReferenceResolver* refs) {
    Json list = Json::array();
    for (const PersistentCall& call : calls) {
        Json j = Json::object();
        j["target"] = FieldTraits<Ref<Object>>::ToJson(call.target, refs);
        j["method"] = call.method;
        // The JSON follows the type held: objects are written as references, plain values as they
        // are. For monostate no key is written, so the call still takes the event's value after
        // loading.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Object*>)
                    j["argument"] = FieldTraits<Ref<Object>>::ToJson(Ref<Object>(v), refs);
                else if constexpr (!std::is_same_v<V, std::monostate>)
                    j["argument"] = v;
            },
            call.argument);
        list.push_back(std::move(j));
    }
    return list;
}

void PersistentCallsFromJson(std::vector<PersistentCall>& calls, const Json& j,
                             const ReferenceResolver* refs) {
    if (!j.is_array())
        throw std::invalid_argument(std::string("expected an array of calls, got ") + j.type_name());
    // Calls are collected here and moved over at the end, so a bad entry throws with the caller's
    // list unchanged.
    std::vector<PersistentCall> read;
    for (const Json& e : j) {
        if (!e.is_object() || !e.contains("method") || !e.at("method").is_string())
            throw std::invalid_argument("a call needs a 'method' text");
        PersistentCall call;
        call.method = e.at("method").get<std::string>();
        // The target is optional; a call left without one is kept but does nothing when invoked.
        if (e.contains("target")) FieldTraits<Ref<Object>>::FromJson(call.target, e.at("target"), refs);
        if (e.contains("argument")) {
            const Json& a = e.at("argument");
            // Flags are stored as the integers 1 and 0. Integers are tested before numbers in
            // general because is_number is true for both: 2 stays an int and 2.5 becomes a float.
            // A null counts as no argument.
            if (a.is_boolean())
                call.argument = a.get<bool>() ? 1 : 0;
            else if (a.is_number_integer())
                call.argument = a.get<int>();
            else if (a.is_number())
                call.argument = a.get<float>();
            else if (a.is_string())
                call.argument = a.get<std::string>();
            else if (!a.is_null())
                throw std::invalid_argument("a call's 'argument' must be a number, a flag or a text");
        }
        read.push_back(std::move(call));
    }
    calls = std::move(read);
}

}  // namespace engine::detail
