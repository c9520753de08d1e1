// Shared set-up of the physics and navigation tests: a fresh engine per test with default physics
// settings and no walkable area, fixed steps run one frame at a time, and small object builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace physics_test {

using namespace engine;

// Writes every physics message it receives to a shared log as "<receiver> <event> <other>".
class ContactLog : public MonoBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider* other) override { Write("enter", other->name()); }
    void OnTriggerStay(Collider* other) override { Write("stay", other->name()); }
    void OnTriggerExit(Collider* other) override { Write("exit", other->name()); }
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        Write("hit", c.collider->name());
    }
    void OnCollisionExit(const Collision& c) override { Write("part", c.collider->name()); }
    Collision last;

private:
    void Write(const char* what, const std::string& other) {
        if (log) log->push_back(name() + " " + what + " " + other);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.logToStderr = false;
        Engine::Initialize(options);
    }
    void TearDown() override {
        Engine::Shutdown();
        NavMesh::ClearWalkableArea();
    }

    // Frames of exactly one fixed step each.
    static void Fixed(int steps = 1) {
        for (int i = 0; i < steps; ++i) Engine::Step(Time::fixedDeltaTime());
    }
    static GameObject* At(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        return go;
    }
    static SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->set_radius(radius);
        c->set_isTrigger(trigger);
        return c;
    }
    static BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->set_size(size);
        c->set_isTrigger(trigger);
        return c;
    }
    static Rigidbody* Body(GameObject* go, bool kinematic) {
        auto* b = go->AddComponent<Rigidbody>();
        b->set_isKinematic(kinematic);
        return b;
    }
    ContactLog* Logged(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &events_;
        return l;
    }
    // The events logged since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events_);
        return out;
    }

    engine::testing::LogCapture capture_;
    std::vector<std::string> events_;
};

using Events = std::vector<std::string>;

}  // namespace physics_test
