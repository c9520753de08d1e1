// Shared plumbing of the presentation runtime (animation, audio, particles, feedbacks): the list
// of live components a frame system walks, property-style serialised fields, enum names in JSON,
// and guarded calls into game code. Main thread only; nothing here owns a component.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/diag/Debug.h"
#include "engine/diag/GuardedCall.h"
#include "core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine::runtime {

// Components taking part in a frame system, in the order they joined. A component may join or
// leave while the list is being walked (an event handler enables or destroys another one): a
// leaver is skipped from then on, a joiner waits for the next walk.
template <class T>
class ActiveList {
public:
    void Add(T* item) {
        if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    template <class Fn>
    void ForEach(Fn&& fn) {
        const size_t n = items_.size();
        ++walking_;
        try {
            for (size_t i = 0; i < n && i < items_.size(); ++i)
                if (T* item = items_[i]) fn(item);
        } catch (...) {
            Done();
            throw;
        }
        Done();
    }
    size_t size() const { return items_.size(); }

private:
    void Done() {
        if (--walking_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

// The behaviours of an object that take callbacks now (active and enabled), taken before any is
// called so that callbacks adding or removing components do not upset the walk.
inline std::vector<Ref<MonoBehaviour>> EnabledBehaviours(const GameObject* go) {
    std::vector<Ref<MonoBehaviour>> out;
    if (!go) return out;
    for (auto& c : go->components())
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get()); mb && mb->isActiveAndEnabled())
            out.emplace_back(mb);
    return out;
}

template <class Fn>
void CallBehaviours(const GameObject* go, Fn&& fn) {
    for (auto& mb : EnabledBehaviours(go))
        if (mb && mb->isActiveAndEnabled()) GuardedCall(mb.get(), [&] { fn(*mb); });
}

// The behaviours of one object, for a component that calls them every frame: found once and
// found again only when the object's components change (compared by instance id, which is never
// reused). A walk holds its list, so a callback that adds or removes components does not upset it.
class BehaviourCache {
public:
    using List = std::shared_ptr<const std::vector<Ref<MonoBehaviour>>>;

    List Get(const GameObject* go) {
        const auto& components = go->components();
        bool same = list_ && ids_.size() == components.size();
        for (size_t i = 0; same && i < components.size(); ++i)
            same = ids_[i] == components[i]->GetInstanceID();
        if (!same) {
            ids_.clear();
            auto list = std::make_shared<std::vector<Ref<MonoBehaviour>>>();
            for (const auto& c : components) {
                ids_.push_back(c->GetInstanceID());
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) list->emplace_back(mb);
            }
            list_ = std::move(list);
        }
        return list_;
    }

private:
    std::vector<int64_t> ids_;
    List list_;
};

template <class Fn>
void CallBehaviours(const BehaviourCache::List& list, Fn&& fn) {
    for (const auto& mb : *list)
        if (mb && mb->isActiveAndEnabled()) GuardedCall(mb.get(), [&] { fn(*mb); });
}

// A serialised field read and written through a getter and a setter, so authored data and copies
// go through the same checks as code.
template <class C, class V, class Get, class Set>
FieldInfo PropertyField(std::string name, Get get, Set set) {
    FieldInfo f;
    f.name = std::move(name);
    f.cppType = typeid(V);
    f.toJson = [get](const void* obj, const ReferenceResolver* refs) {
        return FieldTraits<V>::ToJson(std::invoke(get, static_cast<const C*>(obj)), refs);
    };
    f.fromJson = [get, set](void* obj, const Json& j, const ReferenceResolver* refs) {
        auto* c = static_cast<C*>(obj);
        V value = std::invoke(get, static_cast<const C*>(c));
        FieldTraits<V>::FromJson(value, j, refs);
        std::invoke(set, c, value);
    };
    f.copy = [get, set](void* dst, const void* src, const ObjectRemap& remap) {
        auto* to = static_cast<C*>(dst);
        V value = std::invoke(get, static_cast<const C*>(to));
        FieldTraits<V>::Copy(value, std::invoke(get, static_cast<const C*>(src)), remap);
        std::invoke(set, to, value);
    };
    return f;
}

// Enumerations in data (see core/EnumNames.h).
using ::engine::detail::EnumNames;

// Defines to_json / from_json of an enumeration (in the enumeration's namespace) from its names.
#define ENGINE_ENUM_JSON(Type, names)                  \
    void to_json(::engine::Json& j, Type v) {          \
        j = (names).Write(v);                          \
    }                                                  \
    void from_json(const ::engine::Json& j, Type& v) { \
        v = (names).Read(j);                           \
    }

// Reads `key` into `out` when present; other keys keep their values.
template <class T>
void ReadKey(const Json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) it->get_to(out);
}

inline void RequireObject(const Json& j, const char* what) {
    if (!j.is_object()) throw std::invalid_argument(std::string(what) + " must be an object");
}

// The JSON form of a plain record: an object with one key per field, written in order and read
// key by key (absent keys keep their values).
//   const auto kForm = runtime::Form<Burst>("a burst", Key("time", &Burst::time), Key("count",
//   &Burst::count)); void to_json(Json& j, const Burst& b) { kForm.Write(j, b); }
template <class T, class M>
struct JsonKey {
    const char* key;
    M T::*member;
};

template <class T, class M>
JsonKey<T, M> Key(const char* key, M T::*member) {
    return {key, member};
}

template <class T, class... M>
class JsonForm {
public:
    JsonForm(const char* what, JsonKey<T, M>... keys) : what_(what), keys_(keys...) {}
    void Write(Json& j, const T& v) const {
        j = Json::object();
        std::apply([&](const auto&... k) { ((j[k.key] = v.*(k.member)), ...); }, keys_);
    }
    void Read(const Json& j, T& v) const {
        RequireObject(j, what_);
        std::apply([&](const auto&... k) { (ReadKey(j, k.key, v.*(k.member)), ...); }, keys_);
    }

private:
    const char* what_;
    std::tuple<JsonKey<T, M>...> keys_;
};

template <class T, class... M>
JsonForm<T, M...> Form(const char* what, JsonKey<T, M>... keys) {
    return JsonForm<T, M...>(what, keys...);
}

// Defines to_json / from_json of a record (in the record's namespace) through its form.
#define ENGINE_FORM_JSON(Type, form)                   \
    void to_json(::engine::Json& j, const Type& v) {   \
        (form).Write(j, v);                            \
    }                                                  \
    void from_json(const ::engine::Json& j, Type& v) { \
        (form).Read(j, v);                             \
    }

}  // namespace engine::runtime
