// FightIntro: the battle scene's intro before the fight. It follows the intro timelines' animation
// events (intro finished -> versus camera and fighters, character intro finished -> fight button,
// fight button -> fight camera, battle ready -> HUD and health bars, UI ready -> the fight starts)
// on the battle scene's fight manager. Main thread.
#pragma once

class FightSceneManager;

class FightIntro {
public:
    static void HandleIntroFinished(FightSceneManager& fight);
    static void HandleCharacterIntroFinished(FightSceneManager& fight);
    static void OnFightButtonClicked(FightSceneManager& fight);
    static void HandleBattleReady(FightSceneManager& fight);
    // Starts the fight: from here both attack timers run.
    static void HandleUIReady(FightSceneManager& fight);
    static void HandleEnterCharacterStance(FightSceneManager& fight);
};
