// Field traits for a list of registered plain records kept in a field of a scene object or asset:
// each record is written and read through its registered fields with the reader's reference
// resolver, and copied with references into a copied template pointing into the copy. Specialise
// with FOUNDATION_RECORD_LIST_TRAITS(Record) after the record's registration is visible.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

template <class T>
struct RecordListTraits {
    static const engine::TypeInfo& Type() {
        const engine::TypeInfo* info = engine::TypeRegistry::Find<T>();
        if (!info) throw std::logic_error("record type is not registered");
        return *info;
    }
    static engine::Json ToJson(const std::vector<T>& list, const engine::ReferenceResolver* refs) {
        engine::Json out = engine::Json::array();
        for (const T& record : list) out.push_back(engine::TypeRegistry::ToJson(Type(), &record, refs));
        return out;
    }
    static void FromJson(std::vector<T>& list, const engine::Json& json,
                         const engine::ReferenceResolver* refs) {
        if (!json.is_array())
            throw std::invalid_argument(std::string("expected an array, got ") + json.type_name());
        list.clear();
        for (const engine::Json& entry : json) {
            T record;
            engine::TypeRegistry::FromJson(Type(), &record, entry, refs);
            list.push_back(std::move(record));
        }
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const engine::ObjectRemap& remap) {
        dst = src;
        for (size_t i = 0; i < src.size(); ++i)
            engine::TypeRegistry::CopyFields(Type(), &dst[i], &src[i], remap);
    }
};

#define FOUNDATION_RECORD_LIST_TRAITS(RECORD) \
    template <>                               \
    struct engine::FieldTraits<std::vector<RECORD>> : RecordListTraits<RECORD> {}
