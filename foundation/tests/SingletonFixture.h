// SingletonFixture: one probe type for each kind of single instance (a manager, a self-registering
// behaviour, a settings asset and one that is never there) and a fixture that starts with no manager.
#pragma once

#include "EngineFixture.h"
#include "foundation/util/SafeInstancedAsset.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "foundation/util/SafeInstancedManager.h"

class ProbeManager : public SafeInstancedManager<ProbeManager> {};
class ProbeBehaviour : public SafeInstancedBehaviour<ProbeBehaviour> {};
class ProbeSettings : public SafeInstancedAsset<ProbeSettings> {
public:
    int value = 0;
};
class MissingSettings : public SafeInstancedAsset<MissingSettings> {};

class SingletonTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ProbeManager::set_instance(nullptr);
    }
};
