// RecordFieldCopy: how a registered record held by value in a component is copied when its owner
// is instantiated. Plain field copying assigns the record as it is, so the object references
// inside it keep pointing into the template; a record declared here with ENGINE_RECORD_FIELD_COPY
// is copied field by field through its registration instead, its references remapped into the
// copy as the owner's own are (references outside the template are kept). Declare it before the
// ENGINE_REGISTER of the component that holds the record, in the same source file.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

template <class R>
struct RemappedRecordTraits {
    static Json ToJson(const R& v, const ReferenceResolver*) { return Json(v); }
    static void FromJson(R& v, const Json& j, const ReferenceResolver*) { v = j.get<R>(); }
    static void Copy(R& dst, const R& src, const ObjectRemap& remap) {
        dst = src;
        if (const TypeInfo* info = TypeRegistry::Find<R>()) TypeRegistry::CopyFields(*info, &dst, &src, remap);
    }
};

}  // namespace engine

#define ENGINE_RECORD_FIELD_COPY(RECORD) \
    template <>                          \
    struct engine::FieldTraits<RECORD> : engine::RemappedRecordTraits<RECORD> {}
