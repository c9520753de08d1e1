/*
 * Logs each opening of the more-games page with its game count, from Attach to Detach.
 */
#include "app/host/MoreGamesStory.h"

#include <string>

#include "app/host/GameEventLog.h"
#include "crosspromo/moregames/MoreGamesController.h"

using Velloran::CrossPromo::MoreGamesController;

void MoreGamesStory::Attach() {
    Detach();
    opened_ = MoreGamesController::PageOpened().Add([this](std::size_t games) {
        log_.Note("more games opened: " + std::to_string(games) + (games == 1 ? " game" : " games"));
    });
}

void MoreGamesStory::Detach() {
    // Zero means no subscription, so a repeated Detach does nothing.
    if (opened_) MoreGamesController::PageOpened().Remove(opened_);
    opened_ = 0;
}
