// AdVariant: the definition of one ad placement, named by its id; its registry AdVariantDatabase
// and its reference AdVariantReference, which the ad-showing code builds from an id for each
// request. The smallest definition kind: no fields and no saved state of its own.
#pragma once

#include <string_view>

#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

class AdVariant : public Vanto::Core::BaseScriptableType {};

class AdVariantDatabase : public Vanto::Core::DefinitionRegistry<AdVariant> {};

class AdVariantReference : public Vanto::Core::BaseScriptableTypeReference<AdVariant> {
public:
    AdVariantReference() = default;
    explicit AdVariantReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(AdVariantReference);

// The placement ids the code asks for by name.
namespace AdVariantIds {
// Interstitials.
inline constexpr std::string_view I_AvoidedAd = "I_AvoidedAd";
inline constexpr std::string_view I_EGG_OPEN = "I_EGG_OPEN";
inline constexpr std::string_view I_IslandUnlocked = "I_IslandUnlocked";
inline constexpr std::string_view I_WON_FIGHT = "I_WON_FIGHT";
// Rewarded videos.
inline constexpr std::string_view RV_AllSquadKORevive = "RV_AllSquadKORevive";
inline constexpr std::string_view RV_CoinMultiplier = "RV_CoinMultiplier";
inline constexpr std::string_view RV_EncyclopediaRevive = "RV_EncyclopediaRevive";
inline constexpr std::string_view RV_FightRevive = "RV_FightRevive";
inline constexpr std::string_view RV_FREE_CRAFT_UPGRADE = "RV_FREE_CRAFT_UPGRADE";
inline constexpr std::string_view RV_FREE_SALE_UPGRADE = "RV_FREE_SALE_UPGRADE";
inline constexpr std::string_view RV_LevelUpGlimmora = "RV_LevelUpGlimmora";
inline constexpr std::string_view RV_ReviveInsideInfoOverlay = "RV_ReviveInsideInfoOverlay";
inline constexpr std::string_view RV_Revive_dead_glimmora_HUD = "RV_Revive_dead_glimmora_HUD";
inline constexpr std::string_view RV_SpeedBoost = "RV_SpeedBoost";
inline constexpr std::string_view RV_StartFishingGame = "RV_StartFishingGame";
inline constexpr std::string_view RV_UnlockShopItem = "RV_UnlockShopItem";
inline constexpr std::string_view RV_UnlockSlot = "RV_UnlockSlot";
}  // namespace AdVariantIds
