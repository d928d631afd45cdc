/*
 * Opens an SDL window with a GL context and runs each frame on it, with one shared state record
 * behind the static methods. Open starts SDL video, makes the window and context, builds the
 * screen framebuffer, then hands RenderFrame to the frame loop. RenderFrame handles queued events,
 * draws into that framebuffer, ends the frame of the render textures and presents. Close undoes
 * these steps in an order that keeps the context alive until its GL objects are freed. A null
 * context means closed.
 */
#include "platform/engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/ImageCodec.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/system/SystemInfo.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

// The GL names here belong to the current context, and 0 stands for an object that does not exist.
struct DeviceState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    // The size of the screen buffer, which can differ from the window's drawable size until a
    // resize event is handled.
    int width = 0;
    int height = 0;
    std::string driver;
    std::string version;
    GLuint screenFbo = 0;
    GLuint screenColor = 0;
    GLuint screenDepth = 0;
    int generation = 0;
    std::function<void()> beginPump;
    std::function<void(const SDL_Event&)> onEvent;
};

// The record is built at the first call, so it does not depend on the initialization order of
// statics in other source files.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// Needs the context that made the objects to be current. Each deletion is matched by a count in
// GpuObjects, and zeroing the names makes a second call do nothing.
void FreeScreen(DeviceState& aState) {
    if (aState.screenFbo) {
        glDeleteFramebuffers(1, &aState.screenFbo);
        GpuObjects::Deleted(GpuObjectKind::Framebuffer);
    }
    if (aState.screenColor) {
        glDeleteRenderbuffers(1, &aState.screenColor);
        GpuObjects::Deleted(GpuObjectKind::Renderbuffer);
    }
    if (aState.screenDepth) {
        glDeleteRenderbuffers(1, &aState.screenDepth);
        GpuObjects::Deleted(GpuObjectKind::Renderbuffer);
    }
    aState.screenFbo = aState.screenColor = aState.screenDepth = 0;
}

// Replaces the screen buffer, so its old contents are lost. The width and height are recorded
// after the framebuffer proves complete; on success it stays bound, with a full viewport and
// cleared to opaque black.
bool MakeScreen(DeviceState& aState, int aWidth, int aHeight) {
    FreeScreen(aState);
    glGenRenderbuffers(1, &aState.screenColor);
    glBindRenderbuffer(GL_RENDERBUFFER, aState.screenColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, aWidth, aHeight);
    glGenRenderbuffers(1, &aState.screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, aState.screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, aWidth, aHeight);
    glGenFramebuffers(1, &aState.screenFbo);
    // Counted before the completeness check, because FreeScreen on the failure path counts the
    // same three objects as deleted.
    GpuObjects::Made(GpuObjectKind::Renderbuffer, 2);
    GpuObjects::Made(GpuObjectKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, aState.screenFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, aState.screenColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, aState.screenDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        EngineLog::Error("graphics: the screen buffer of " + std::to_string(aWidth) + "x" + std::to_string(aHeight) +
                         " is incomplete");
        FreeScreen(aState);
        return false;
    }
    aState.width = aWidth;
    aState.height = aHeight;
    glViewport(0, 0, aWidth, aHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// An empty variable counts as unset: DISPLAY=":0" gives true, DISPLAY="" with no WAYLAND_DISPLAY
// gives false.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Empties the whole event queue. The hook sees an event before the device acts on it, so at a quit
// or a resize it still finds the old state.
void PumpEvents(DeviceState& aState) {
    if (aState.beginPump) aState.beginPump();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (aState.onEvent) aState.onEvent(event);
        if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
            Application::Quit(0);
        } else if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND) {
            Application::SetPaused(true);
        } else if (event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
            Application::SetPaused(false);
        } else if (event.type == SDL_APP_LOWMEMORY) {
            Application::NotifyLowMemory();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // The offscreen window is created hidden, so its visibility must not decide
                    // whether the application is paused.
                    if (!aState.headless) Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!aState.headless) Application::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    // Asks for the drawable size because the screen buffer is measured in pixels,
                    // while window events carry window coordinates. A zero size is skipped, as is
                    // an unchanged one, which would needlessly discard the buffer.
                    SDL_GL_GetDrawableSize(aState.window, &w, &h);
                    if (w > 0 && h > 0 && (w != aState.width || h != aState.height)) MakeScreen(aState, w, h);
                    break;
                }
                default:
                    break;
            }
        }
    }
}

}  // namespace

bool GraphicsDevice::Open(int aWidth, int aHeight, bool aHeadless, const std::string& aTitle) {
    if (IsOpen()) Close();
    auto& state = State();
    if (aWidth <= 0 || aHeight <= 0) {
        EngineLog::Error("graphics: a surface of " + std::to_string(aWidth) + "x" + std::to_string(aHeight) +
                         " cannot be opened");
        return false;
    }
    const bool offscreen = aHeadless || !HasDisplay();
    // A headless surface opened before must not keep a window from the display's driver.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        EngineLog::Error(std::string("graphics: no video driver: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    state.driver = driver ? driver : "";
    // SDL picks its driver when the video subsystem first starts. If other code already holds it
    // open, the hint has no effect, so the result is checked here.
    if (offscreen && state.driver != "offscreen") {
        EngineLog::Error("graphics: headless drawing needs the offscreen driver, but SDL chose " + state.driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    state.window =
        SDL_CreateWindow(aTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, aWidth, aHeight, flags);
    if (state.window) state.context = SDL_GL_CreateContext(state.window);
    // Covers both failures: without a window no context is attempted, and the pointer is still
    // null. The window, if made, and the subsystem reference are given back here because Close
    // returns early without a context.
    if (!state.context) {
        EngineLog::Error(std::string("graphics: no OpenGL ES 3.0 context on ") + state.driver + ": " + SDL_GetError());
        if (state.window) SDL_DestroyWindow(state.window);
        state.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(state.window, state.context);
    // Swapping does not wait for the display's refresh, so Present does not set the pace of the
    // frame loop.
    SDL_GL_SetSwapInterval(0);
    state.headless = offscreen;
    // A new context hands out GL names afresh, so a name kept from an old one could denote a
    // different object. The number lets holders tell them apart.
    ++state.generation;
    // glGetString may return null, from which a std::string cannot be built.
    auto text = [](GLenum aName) {
        const auto* s = reinterpret_cast<const char*>(glGetString(aName));
        return std::string(s ? s : "unknown");
    };
    state.version = text(GL_VERSION);
    SystemInfo::GraphicsDeviceName(text(GL_RENDERER));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    SystemInfo::GraphicsDeviceDetails(text(GL_VENDOR), state.version, maxTexture);
    // A window may get another size than requested, so its real drawable size is used; an
    // offscreen surface keeps the requested one.
    int w = aWidth, h = aHeight;
    if (!offscreen) SDL_GL_GetDrawableSize(state.window, &w, &h);
    if (!MakeScreen(state, w, h)) {
        // The context exists from here on, so Close can do the whole unwinding.
        Close();
        return false;
    }
    FrameLoop::SetRenderStep(&GraphicsDevice::RenderFrame);
    EngineLog::Info("graphics: " + SystemInfo::GraphicsDeviceName() + ", " + state.version + ", " + state.driver +
                    ", " + std::to_string(w) + "x" + std::to_string(h));
    return true;
}

// The render step goes first, so that no frame starts on a closing device. Textures, renderer
// objects and the screen buffer are freed while the context still exists, and GpuObjects learns of
// its end afterwards. The event hooks and the generation are kept, so both carry over to the next
// Open.
void GraphicsDevice::Close() {
    auto& state = State();
    if (!state.context) return;
    FrameLoop::SetRenderStep(nullptr);
    RenderTexture::ReleaseAllTemporary();
    Graphics::ReleaseDeviceObjects();
    FreeScreen(state);
    SDL_GL_DeleteContext(state.context);
    GpuObjects::ContextClosed();
    SDL_DestroyWindow(state.window);
    state.context = nullptr;
    state.window = nullptr;
    state.width = state.height = 0;
    state.driver.clear();
    state.version.clear();
    SystemInfo::GraphicsDeviceName("none");
    SystemInfo::GraphicsDeviceDetails("", "", 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GraphicsDevice::IsOpen() { return State().context != nullptr; }
bool GraphicsDevice::SupportsInstancing() { return IsOpen(); }
bool GraphicsDevice::Supports2DArrayTextures() { return IsOpen(); }
bool GraphicsDevice::IsHeadless() { return State().headless; }
int GraphicsDevice::Width() { return State().width; }
int GraphicsDevice::Height() { return State().height; }
std::string GraphicsDevice::VideoDriver() { return State().driver; }
std::string GraphicsDevice::DeviceVersion() { return State().version; }
uint32_t GraphicsDevice::ScreenFramebuffer() { return State().screenFbo; }
int GraphicsDevice::Generation() { return State().generation; }

void GraphicsDevice::SetEventHooks(std::function<void()> aBegin, std::function<void(const SDL_Event&)> aEvent) {
    State().beginPump = std::move(aBegin);
    State().onEvent = std::move(aEvent);
}

// Events come first, so a resize rebuilds the screen buffer before the cameras draw into it.
// Temporary render textures end their frame after all drawing has finished.
void GraphicsDevice::RenderFrame() {
    auto& state = State();
    if (!state.context) return;
    PumpEvents(state);
    Graphics::RenderFrame();
    RenderTexture::EndFrame();
    Present();
}

void GraphicsDevice::Present() {
    auto& state = State();
    if (!state.context || state.headless) return;
    // The size is asked for again, and the blit scales when it differs: an 800x600 buffer fills a
    // 1600x1200 window with linear filtering. Both framebuffers have row 0 at the bottom, so
    // nothing is flipped.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state.window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state.screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, state.width, state.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binding GL_FRAMEBUFFER sets the read and the draw target together, undoing the split made
    // for the blit.
    glBindFramebuffer(GL_FRAMEBUFFER, state.screenFbo);
    SDL_GL_SwapWindow(state.window);
}

std::vector<uint8_t> GraphicsDevice::ReadScreenPixels() {
    auto& state = State();
    if (!state.context) return {};
    // The cast makes the product a size_t before it can outgrow an int. A 640x480 screen takes
    // 1,228,800 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(state.width) * state.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, state.screenFbo);
    // Rows are written without padding, which the buffer size above relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, state.width, state.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The read bound the screen buffer in place of whatever target was active, so the renderer has
    // to bind its own again.
    Graphics::RestoreTarget();
    return pixels;
}

bool GraphicsDevice::SaveScreenshot(const std::string& aPath) {
    if (!IsOpen()) {
        EngineLog::Error("graphics: no screen to save as " + aPath);
        return false;
    }
    // The pixels go in bottom row first, as read from GL; the encoder turns them over. Encoding
    // finishes before the file is opened, so a failure here leaves an existing file untouched.
    auto png = ImageCodec::EncodePng(ReadScreenPixels(), Width(), Height(), 4);
    if (png.empty()) {
        EngineLog::Error("graphics: the screen could not be encoded as PNG for " + aPath);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFile(aPath.c_str(), "wb");
    if (!out) {
        EngineLog::Error("graphics: cannot write " + aPath + ": " + SDL_GetError());
        return false;
    }
    // With an item size of 1 the return value counts bytes, so a short write shows up as a smaller
    // number.
    const bool written = SDL_RWwrite(out, png.data(), 1, png.size()) == png.size();
    SDL_RWclose(out);
    if (!written) EngineLog::Error("graphics: cannot write " + aPath);
    return written;
}

}  // namespace Engine
