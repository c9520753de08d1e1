// Typed references to definitions and to placed scene objects, authored inside other data: they
// hold only the id `type` ("NONE" points at nothing), compare and hash by that id (ordinal,
// case-sensitive), and find their target through the registry of the kind. Plain values owned by
// whatever holds them; stored in data as {"type": id}.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/DefinitionRegistry.h"

namespace Vanto::Core {

inline constexpr std::string_view kNoneId = "NONE";

// The id and its comparisons, shared by both kinds of reference. `Self` is the reference class
// of one base over one kind, so references of different kinds never compare.
template <class Self>
class ReferenceId {
public:
    ReferenceId() = default;
    explicit ReferenceId(std::string id) : type(std::move(id)) {}

    // False for an absent reference; the ids compared otherwise.
    bool Equals(const Self* other) const { return other && (other == this || other->type == type); }
    bool Equals(std::string_view id) const { return type == id; }
    size_t GetHashCode() const { return std::hash<std::string_view>{}(type); }

    friend bool operator==(const Self& a, const Self& b) { return a.type == b.type; }
    friend bool operator==(const Self& a, std::string_view id) { return a.type == id; }

    std::string type{kNoneId};

protected:
    // An absent or empty id means none.
    void NormaliseId() {
        if (type.empty()) type = kNoneId;
    }
};

template <class T>
class BaseScriptableTypeReference : public ReferenceId<BaseScriptableTypeReference<T>> {
public:
    using ReferenceId<BaseScriptableTypeReference<T>>::ReferenceId;
    virtual ~BaseScriptableTypeReference() = default;

    // The registered registry's definition with this id, looked up anew on every call.
    virtual T* Resolve() {
        this->NormaliseId();
        return DefinitionRegistry<T>::FindById(this->type);
    }
};

template <class T>
class BaseBehaviourTypeReference : public ReferenceId<BaseBehaviourTypeReference<T>> {
public:
    using ReferenceId<BaseBehaviourTypeReference<T>>::ReferenceId;
    virtual ~BaseBehaviourTypeReference() = default;

    // Resolved once and kept while the object lives, even if the id changes later.
    virtual T* Resolve() {
        this->NormaliseId();
        if (!resolved_) resolved_ = BehaviourTypeRegistry<T>::FindById(this->type);
        return resolved_.get();
    }

private:
    engine::Ref<T> resolved_;
};

// Hashing by id, for maps keyed by references.
struct ReferenceHash {
    template <class Self>
    size_t operator()(const ReferenceId<Self>& reference) const {
        return reference.GetHashCode();
    }
};

// Data form: {"type": id}; a missing id reads as "NONE".
template <class BasicJson, class Self>
void to_json(BasicJson& j, const ReferenceId<Self>& reference) {
    j = BasicJson::object();
    j["type"] = reference.type;
}
template <class BasicJson, class Self>
void from_json(const BasicJson& j, ReferenceId<Self>& reference) {
    reference.type = j.is_object() && j.contains("type") && j["type"].is_string()
                         ? j["type"].template get<std::string>()
                         : std::string(kNoneId);
}

}  // namespace Vanto::Core

// Declares the std::hash of a concrete reference class.
#define VANTO_REFERENCE_HASH(REFERENCE) \
    template <>                         \
    struct std::hash<REFERENCE> : Vanto::Core::ReferenceHash {}
