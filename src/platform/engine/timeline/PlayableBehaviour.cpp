/*
 * Gives each callback an empty body, so a subclass overrides only those it needs.
 */
#include "platform/engine/timeline/PlayableBehaviour.h"

namespace Engine {

void PlayableBehaviour::OnBehaviourPlay() {}
void PlayableBehaviour::OnBehaviourPause() {}
void PlayableBehaviour::ProcessFrame(double, Object*) {}
void PlayableBehaviour::OnPlayableDestroy() {}

}  // namespace Engine
