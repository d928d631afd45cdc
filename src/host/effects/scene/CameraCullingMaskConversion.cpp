/*
 * Both public calls first go through FindCamera, which looks the camera up while the field is
 * empty and saves its mask before anything is blanked.
 */
#include "host/effects/scene/CameraCullingMaskConversion.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"

bool CameraCullingMaskConversion::FindCamera() {
    if (camera) return true;
    auto owner = Owner();
    if (owner) camera = owner->Get<Engine::Camera>();
    if (!camera) {
        Engine::EngineLog::Warning(Name() + "don't have camera");
        return false;
    }
    // Saved once only: a later lookup could find the mask already blanked and would save 0.
    if (!mFound) cullingMask = camera->CullingMask();
    mFound = true;
    return true;
}

void CameraCullingMaskConversion::SetCameraCullingMaskNothing() {
    if (FindCamera()) camera->CullingMask(0);
}

void CameraCullingMaskConversion::RecoverCameraCullingMask() {
    if (FindCamera()) camera->CullingMask(cullingMask);
}
