// AICharacterBase: a computer-driven character that walks the navigation mesh through its agent
// (or moves by a character controller) and acts through a JobRunner; its locomotion blend follows
// the agent's or the controller's speed each frame (scaled time). HostileAICharacter waits for the
// local player to come within its aggro radius, then chases and attacks until the player dies,
// freezes or disappears. Owned by the scene; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "characters/jobs/JobRunner.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/NavMesh.h"

class AICharacterBase : public CharacterBase {
public:
    // Wakes as a character, finds its agent and controller and adds its job runner.
    void Awake() override;
    void Start() override;
    void Teleport(engine::Vector3 position) override;

    virtual void CancelCurrentJob();
    virtual void DrawDebug() {}
    // Refused (false) while a job of equal or higher priority runs.
    virtual bool AddJob(std::shared_ptr<Job> job, int priority, const std::string& description);
    virtual void ClearJobs();
    void Update() override;

    // Sets the agent's speed from the move speed; the agent follows stat changes only here.
    void SetSpeedModifier(float value);

    engine::NavMeshAgent* GetAgent() const { return agent.get(); }
    void SetAgent(engine::NavMeshAgent* value) { agent = value; }
    engine::CharacterController* GetCharacterController() const { return characterController.get(); }
    void SetCharacterController(engine::CharacterController* value) { characterController = value; }
    std::string GetCurrentJobDescription() const { return jobRunner ? jobRunner->GetCurrentDescription() : ""; }
    int GetCurrentJobPriority() const { return jobRunner ? jobRunner->GetCurrentPriority() : 0; }
    float GetSmoothedSpeed() const { return smoothedSpeed; }
    void SetSmoothedSpeed(float value) { smoothedSpeed = value; }

    bool debug = false;  // jobs write their log lines
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<JobRunner> jobRunner;
    float smoothedSpeed = 0;

protected:
    // The weapon of the equipment module, or none.
    class Weapon* EquippedWeapon() const;
};

class HostileAICharacter : public AICharacterBase {
public:
    void Start() override;
    void OnEnable() override;
    virtual void OnDeathHook() {}
    virtual void Chase();
    // True (and the player becomes the target) when an armed hostile has the living, unfrozen
    // local player strictly inside its aggro radius.
    virtual bool CheckAggro();
    void OnDisable() override;
    virtual void StartIdle();
    virtual void AttackTarget();
    void OnDeath() override;

    // The enabled hostile nearest the position, or none.
    static HostileAICharacter* GetNearest(engine::Vector3 position, bool skipDead);

    static inline std::vector<HostileAICharacter*> objects;  // every enabled hostile
    float aggroRadius = 3;
    float weaponBaseDamage = 5;
    engine::Ref<CharacterBase> target;

protected:
    bool TargetFit() const;
};
