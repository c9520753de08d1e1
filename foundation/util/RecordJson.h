// JSON of registered plain records through their registered fields, so a record kept inside a
// list field of a scene object or asset is read and written like the record itself, its object
// references resolved by the reading in progress (a scene's ids, an asset's assets). Declare with
// FOUNDATION_RECORD_JSON(Record) in the record's namespace, after the record.
#pragma once

#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace RecordJson {

template <class T>
const engine::TypeInfo& TypeOf() {
    const engine::TypeInfo* info = engine::TypeRegistry::Find<T>();
    if (!info) throw std::logic_error("record type is not registered");
    return *info;
}

}  // namespace RecordJson

#define FOUNDATION_RECORD_JSON(RECORD)                                            \
    inline void to_json(engine::Json& j, const RECORD& record) {                  \
        j = engine::TypeRegistry::ToJson(RecordJson::TypeOf<RECORD>(), &record,   \
                                         engine::TypeRegistry::CurrentResolver()); \
    }                                                                             \
    inline void from_json(const engine::Json& j, RECORD& record) {                \
        engine::TypeRegistry::FromJson(RecordJson::TypeOf<RECORD>(), &record, j,  \
                                       engine::TypeRegistry::CurrentResolver());   \
    }
