/*
 * Clears both script callbacks and leaves the component's other fields alone.
 */
#include "host/presentation/animation/BattleUnitComponent.h"

void BattleUnitComponent::Dispose() {
    OnAniEnter = nullptr;
    OnAniExit = nullptr;
}
