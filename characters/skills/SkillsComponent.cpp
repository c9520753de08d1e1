#include "characters/skills/SkillsComponent.h"

#include "characters/cosmetics/CosmeticsComponent.h"

ENGINE_REGISTER(SkillsComponent, "SkillsComponent", CharacterComponent) {}
ENGINE_REGISTER(CosmeticsComponent, "CosmeticsComponent", CharacterComponent) {}
