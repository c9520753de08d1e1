// Animator: runs an AnimatorController on its game object. Each frame, after Update and before
// LateUpdate, the animation system advances every enabled animator by the frame's scaled time (or
// unscaled, by updateMode) times its speed: layers advance their states, take the transitions
// whose conditions hold, raise the clips' events by SendMessage on the object, then call
// OnAnimatorMove and, for layers with an IK pass, OnAnimatorIK(layer) on the object's behaviours.
// Play and CrossFade take effect at the next evaluation, as parameters set during Update do.
// Owned by its game object; the controller asset is shared.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };
enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// The bones of a humanoid rig. An animator finds each as a transform under its object named like
// the bone ("LeftHand"), unless MapBone gave it another name.
enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    LeftThumbProximal,
    LeftThumbIntermediate,
    LeftThumbDistal,
    LeftIndexProximal,
    LeftIndexIntermediate,
    LeftIndexDistal,
    LeftMiddleProximal,
    LeftMiddleIntermediate,
    LeftMiddleDistal,
    LeftRingProximal,
    LeftRingIntermediate,
    LeftRingDistal,
    LeftLittleProximal,
    LeftLittleIntermediate,
    LeftLittleDistal,
    RightThumbProximal,
    RightThumbIntermediate,
    RightThumbDistal,
    RightIndexProximal,
    RightIndexIntermediate,
    RightIndexDistal,
    RightMiddleProximal,
    RightMiddleIntermediate,
    RightMiddleDistal,
    RightRingProximal,
    RightRingIntermediate,
    RightRingDistal,
    RightLittleProximal,
    RightLittleIntermediate,
    RightLittleDistal,
    UpperChest,
    LastBone
};

void to_json(nlohmann::ordered_json& j, AnimatorUpdateMode m);
void from_json(const nlohmann::ordered_json& j, AnimatorUpdateMode& m);
void to_json(nlohmann::ordered_json& j, AnimatorCullingMode m);
void from_json(const nlohmann::ordered_json& j, AnimatorCullingMode& m);

const char* BoneName(HumanBodyBones bone);  // "LeftHand"; "" for LastBone and out-of-range values
void to_json(nlohmann::ordered_json& j, HumanBodyBones bone);
void from_json(const nlohmann::ordered_json& j, HumanBodyBones& bone);

struct AnimatorStateInfo {
    int fullPathHash = 0;   // "Layer.State"
    int shortNameHash = 0;  // "State"
    // Passes through the clip: the whole part counts completed loops (it keeps growing past 1 for
    // a clip that does not loop and holds at its end).
    float normalizedTime = 0;
    float length = 0;           // seconds of the clip at speed 1
    float speed = 0;            // the state's own speed
    float speedMultiplier = 1;  // the value of its speed parameter (1 without one)
    int tagHash = 0;
    bool loop = false;

    // By short name or by "Layer.State".
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// What the IK pass set, kept until the next pass sets it again (read by tests and tools).
struct AnimatorIKRecord {
    struct Goal {
        Vector3 position = Vector3::zero;
        Quaternion rotation = Quaternion::identity;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    std::array<Goal, 4> goals;  // by AvatarIKGoal
    Vector3 lookAtPosition = Vector3::zero;
    float lookAtWeight = 0, lookAtBodyWeight = 0, lookAtHeadWeight = 1, lookAtEyesWeight = 0,
          lookAtClamp = 0.5f;
    int passes = 0;  // IK passes run so far (one per layer with an IK pass, per evaluation)
};

namespace detail {
struct CompiledController;
}

class Animator : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    // The id of a parameter or state name, as the *(int) overloads take it.
    static int StringToHash(std::string_view name);

    AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Binds the controller at once: every layer goes to its default state, parameters to their
    // defaults.
    void set_runtimeAnimatorController(AnimatorController* controller);
    // True when bound to a controller with at least one layer.
    bool isInitialized() const;

    float speed() const { return speed_; }
    void set_speed(float value) { speed_ = value; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void set_applyRootMotion(bool on) { applyRootMotion_ = on; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void set_updateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void set_cullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }
    // Off (the default): disabling the animator or its object resets states and parameters.
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void set_keepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Parameters. An unknown name or a parameter of another kind logs a warning and changes
    // nothing (getters then answer 0 / false).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    int parameterCount() const;

    // Plays a state from `normalizedTime` (kNoTime: from its start, or on from where it is when it
    // is already the current state). Layer -1 takes the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kNoTime);
    // Blends into a state over a fraction of the current state's length, or over seconds.
    // Cross-fading into the state already playing does nothing unless an offset is given.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFade(int stateNameHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);
    void CrossFadeInFixedTime(int stateNameHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition (all zero when none runs).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateId) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // the base layer stays at 1

    // Back to default states and parameter defaults.
    void Rebind();
    // Evaluates now by `deltaTime` seconds (on top of the frame loop's own evaluation).
    void Update(float deltaTime);

    // Humanoid bones: the transform under this object carrying the bone's name, or nullptr.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void MapBone(HumanBodyBones bone, std::string transformName);

    // Inverse kinematics, only inside OnAnimatorIK (elsewhere a warning, and nothing is set).
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    const AnimatorIKRecord& ikRecord() const { return ik_; }
    bool inIKPass() const { return inIKPass_; }

    // Serialised state (type registry).
    const std::vector<std::pair<HumanBodyBones, std::string>>& boneMap() const { return boneMap_; }
    void set_boneMap(std::vector<std::pair<HumanBodyBones, std::string>> map) { boneMap_ = std::move(map); }

    // Engine-internal: one evaluation by `deltaTime` (the animation system calls it each frame).
    void Evaluate(float deltaTime);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    struct Runtime;
    int ParameterIndex(int id, AnimatorControllerParameterType type, std::string_view what) const;
    void Bind();
    void Callbacks(const std::vector<const AnimationEvent*>& events, uint64_t generation,
                   const detail::CompiledController& compiled);
    void RequestPlay(int stateHash, std::string_view label, int layer, float normalizedTime, bool crossFade,
                     float duration, bool fixedDuration);
    bool CanSetIK(const char* what) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1;
    bool applyRootMotion_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    bool keepStateOnDisable_ = false;
    std::vector<std::pair<HumanBodyBones, std::string>> boneMap_;
    AnimatorIKRecord ik_;
    bool inIKPass_ = false;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine
