#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Markers.h"

union SDL_Event;

namespace Engine {

/// The surface the engine draws on: an SDL window with an OpenGL ES 3.0 context, or, headless or
/// with no display, the same context on SDL's offscreen driver.
///
/// Cameras without a target texture draw into the device's screen buffer, a framebuffer of the
/// surface's size that keeps the last frame readable; Present copies it to the window. While open,
/// the device draws every frame in the frame loop's render step: window events, every camera, then
/// Present. Main thread only.
class GraphicsDevice {
public:
    /// Opens the surface of `aWidth` x `aHeight` pixels, in a window unless `aHeadless` or there is
    /// no display. False, with an error logged, when no context can be made. Opening an open device
    /// closes it first.
    QV_NO_SCRIPT static bool Open(int aWidth, int aHeight, bool aHeadless, const std::string& aTitle = "Quorvalin");
    /// Frees the context and the window; GPU objects made before become empty husks.
    QV_NO_SCRIPT static void Close();

    QV_PROPERTY static bool IsOpen();
    /// True when drawing on the offscreen driver.
    QV_PROPERTY static bool IsHeadless();
    /// Size of the screen buffer in pixels; 0 when closed.
    QV_PROPERTY static int Width();
    QV_PROPERTY static int Height();
    /// SDL's video driver in use ("offscreen", "x11", "wayland"...); empty when closed.
    QV_PROPERTY static std::string VideoDriver();
    /// The renderer and version the context reports.
    QV_PROPERTY static std::string DeviceVersion();

    /// What the device can do; all false or 0 while closed. OpenGL ES 3.0 draws instances and
    /// samples 2D texture arrays, and has no compute or geometry stages.
    QV_PROPERTY static bool SupportsInstancing();
    QV_PROPERTY static bool Supports2DArrayTextures();
    QV_PROPERTY static bool SupportsComputeShaders() { return false; }
    QV_PROPERTY static bool SupportsGeometryShaders() { return false; }
    QV_PROPERTY static int MaxComputeBufferInputsVertex() { return 0; }
    /// Flags of the texture copies the engine offers: none (0), as it has no texture-copy call;
    /// copies go through blits.
    QV_PROPERTY static int CopyTextureSupport() { return 0; }

    /// The render step: pumps window events, draws every camera, presents.
    QV_NO_SCRIPT static void RenderFrame();
    /// Copies the screen buffer to the window and swaps (nothing to do headless).
    QV_NO_SCRIPT static void Present();

    /// The screen buffer's pixels, RGBA, 4 bytes each, row 0 at the bottom. Empty when closed.
    static std::vector<uint8_t> ReadScreenPixels();
    /// Saves the screen buffer as a PNG file; false, with an error logged, when it cannot.
    static bool SaveScreenshot(const std::string& aPath);

    /// The GL framebuffer of the screen buffer; 0 when closed.
    QV_NO_SCRIPT static uint32_t ScreenFramebuffer();
    /// Input's view of the window's events: `aBegin` runs before each pump of the event queue (once a
    /// frame), `aEvent` for every event pumped, window events included. Nulls remove them.
    QV_NO_SCRIPT static void SetEventHooks(std::function<void()> aBegin, std::function<void(const SDL_Event&)> aEvent);
    /// Grows by one each time a context is made: GPU names from another generation are not ours to free.
    QV_NO_SCRIPT static int Generation();
};

}  // namespace Engine
