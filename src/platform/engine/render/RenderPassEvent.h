#pragma once

#include <cstdint>

namespace Engine {

/// When a render pass runs within a camera's drawing. A pass runs after every built-in step whose
/// value is at most its own: opaque objects between 250 and 300, the sky between 350 and 400,
/// transparent objects between 450 and 500. Any value in between is allowed; passes of one value
/// keep the order in which they were enqueued.
enum class RenderPassEvent : int32_t {
    BeforeRendering = 0,
    BeforeOpaques = 250,
    AfterOpaques = 300,
    BeforeSky = 350,
    AfterSky = 400,
    BeforeTransparents = 450,
    AfterTransparents = 500,
    AfterRendering = 1000,
};

}  // namespace Engine
