// Child-type references: authored data names one concrete subclass of a parent class by its full
// (dotted) name, and the reference makes and keeps one object of it. Classes are the engine's
// registered types (names, bases, abstractness, registration order); the objects are made by
// factories that the child classes declare with RegisterChildTypeFactory in their registration
// block. TypeFinder lists subclasses; RandomPicker draws from a list with the engine's shared
// random stream. Plain values owned by their holder; main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"

using TypePredicate = std::function<bool(const engine::TypeInfo&)>;

class RandomPicker {
public:
    // An element at a uniformly drawn index, logged as "Getting Element <index>". The list must
    // not be empty.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        engine::Debug::Log("Getting Element " + std::to_string(index));
        return list[static_cast<size_t>(index)];
    }
};

class TypeFinder {
public:
    // Registered, non-abstract types deriving from the parent (the parent excluded), in
    // registration order.
    static std::vector<const engine::TypeInfo*> GetAllConcreteSubtypes(const engine::TypeInfo& parent);
    static std::vector<const engine::TypeInfo*> GetConcreteSubtypes(const engine::TypeInfo& parent,
                                                                    const TypePredicate& filter);
    // nullptr (and an error) when the parent has no concrete subtype that passes the filter.
    static const engine::TypeInfo* GetRandomSubtype(const engine::TypeInfo& parent,
                                                    const TypePredicate& filter);
    static std::map<std::string, const engine::TypeInfo*> GetSubtypesByName(const engine::TypeInfo& parent,
                                                                            const TypePredicate& filter);
};

// Factories of the objects of child classes, per parent class, by the child's full name.
template <class Parent>
class ChildTypeFactories {
public:
    using Factory = std::function<std::shared_ptr<Parent>()>;
    static std::unordered_map<std::string, Factory>& Map() {
        static std::unordered_map<std::string, Factory> map;
        return map;
    }
};

// Declares, inside Child's registration block, how a reference over Parent makes a Child.
template <class Parent, class Child>
void RegisterChildTypeFactory(const engine::TypeInfo& childType) {
    static_assert(std::is_base_of_v<Parent, Child>);
    if constexpr (std::is_default_constructible_v<Child> && !std::is_abstract_v<Child>)
        ChildTypeFactories<Parent>::Map()[childType.fullName] = [] { return std::make_shared<Child>(); };
}

class ChildTypeReferenceBase {
public:
    virtual ~ChildTypeReferenceBase() = default;

    // The subtypes of the parent (through the filter) and the hand-picked alternatives, by name.
    const engine::TypeInfo* FindType(std::string_view fullName) const;
    // The chosen class, kept in step with ChildTypeString.
    const engine::TypeInfo* ChildType();
    void SetChildType(const engine::TypeInfo& type);
    void SetChildTypeString(const std::string& fullName);
    // "Parent Type <parent>, Child Type <child>" with short names.
    std::string ToString() const;

    const engine::TypeInfo* parentType = nullptr;
    std::map<std::string, const engine::TypeInfo*> alternativeTypes;
    TypePredicate type_filter;
    // The authored, saved part.
    std::string ChildTypeString;

protected:
    virtual void OnChildTypeChanged() {}

    const engine::TypeInfo* childType_ = nullptr;
};

template <class T>
class ChildTypeReference : public ChildTypeReferenceBase {
public:
    ChildTypeReference() { parentType = engine::TypeRegistry::Find<T>(); }
    explicit ChildTypeReference(TypePredicate filter) : ChildTypeReference() {
        type_filter = std::move(filter);
    }

    // A reference to a random concrete subclass of T.
    static ChildTypeReference Create() {
        ChildTypeReference reference;
        if (const engine::TypeInfo* parent = reference.parentType)
            if (const engine::TypeInfo* chosen =
                    TypeFinder::GetRandomSubtype(*parent, reference.type_filter)) {
                reference.SetChildType(*chosen);
                engine::Debug::Log("Child Type String" + chosen->fullName);
            }
        return reference;
    }

    // A new object of the child class; nullptr (logged) when it has no factory.
    std::shared_ptr<T> CreateInstance() {
        const engine::TypeInfo* type = ChildType();
        const auto& factories = ChildTypeFactories<T>::Map();
        auto it = type ? factories.find(type->fullName) : factories.end();
        if (it == factories.end()) {
            engine::Debug::LogError("CREATE INSTANCE CHILD TYPE" + (type ? type->fullName : ChildTypeString));
            return nullptr;
        }
        return it->second();
    }

    // The object of the current child class, made anew when the class has changed.
    T* Instance() {
        if (!instance_) MakeInstance();
        if (instanceType_ != ChildType()) {
            std::shared_ptr<T> old = instance_;
            MakeInstance();
            OnInstanceChanged(old.get(), instance_.get());
        }
        return instance_.get();
    }

    // Every concrete subclass of T that passes the filter, each as a reference.
    static std::vector<ChildTypeReference> CreateReferences(const TypePredicate& filter = {}) {
        std::vector<ChildTypeReference> out;
        if (const engine::TypeInfo* parent = engine::TypeRegistry::Find<T>())
            for (const engine::TypeInfo* type : TypeFinder::GetConcreteSubtypes(*parent, filter)) {
                ChildTypeReference reference;
                reference.SetChildType(*type);
                out.push_back(std::move(reference));
            }
        return out;
    }

protected:
    virtual void OnInstanceChanged(T* /*oldInstance*/, T* /*newInstance*/) {}

    void OnChildTypeChanged() override {
        if (instance_) Instance();
    }

private:
    void MakeInstance() {
        instance_ = CreateInstance();
        instanceType_ = ChildType();
    }

    std::shared_ptr<T> instance_;
    const engine::TypeInfo* instanceType_ = nullptr;
};
