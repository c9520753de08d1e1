// ConfigNode: the base of every typed configuration node, read from the sub-tree under its key
// (the constant ConfigKey of each node class) by Config::GetConfigNode and kept by the service
// that reads it; a remote patch updates it in place and raises UpdatedExternally. Main thread;
// shared by the configuration's cache and its readers.
#pragma once

#include <string>

#include "engine/storage/Resources.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran {

class ConfigNode : public engine::ScriptableObject {
public:
    bool useThisConfig = true;
    bool isUpToDateWithConfig = true;

    MulticastEvent<> UpdatedExternally;

    // Called after a patch changed the node's contents.
    virtual void NotifyContentExternallyUpdated() {
        OnContentExternallyUpdated();
        UpdatedExternally.Invoke();
    }
    virtual std::string Key() const = 0;
    virtual bool SupportsCache() const { return true; }
    virtual bool SupportsGoogleSheets() const { return false; }
    virtual void OnWillSerialize() {}
    virtual void OnDeserialization() {}
    virtual bool IsValid() const { return true; }
    virtual bool Validate() { return false; }
    virtual void OnOwnerContainerUpdated() {}
    virtual void OnContentExternallyUpdated() {}
    virtual bool WantsExternalUpdates() const { return true; }
};

}  // namespace Velloran
