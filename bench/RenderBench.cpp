// Drawing costs: what the renderer adds to the GL calls a frame of 1,000 objects needs.
#include <chrono>
#include <memory>
#include <vector>

#include "Bench.h"
#include "base/Color.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

// Both timings divide by kFrames * kDraws, here 50,000, so HostDraw and BareDraw give nanoseconds
// per draw.
constexpr int kDraws = 1000;
constexpr int kFrames = 50;

// Lays the objects out in 40 columns and 25 rows, half a unit apart. Object 0 is at (-10, -6) and
// object 999 at (9.5, 6), so the whole grid lies inside BareDraw's view of 10.6 by 8 units either
// side of the centre.
std::vector<Engine::Vector3> Positions() {
    std::vector<Engine::Vector3> positions;
    for (int i = 0; i < kDraws; ++i)
        positions.emplace_back(static_cast<float>(i % 40) * 0.5f - 10, static_cast<float>(i / 40) * 0.5f - 6, 0);
    return positions;
}

// A square of side 0.4, smaller than the 0.5 step of the grid, so neighbours do not overlap.
const std::vector<Engine::Vector3> kVertices = {{-0.2f, -0.2f, 0}, {-0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, {0.2f, -0.2f, 0}};
// Two triangles that share the diagonal from corner 0 to corner 2. BareDraw passes the index count
// 6 as a literal, so a change here needs one there too.
const std::vector<int> kIndices = {0, 1, 2, 0, 2, 3};

// Nanoseconds per draw of a camera drawing 1,000 mesh renderers; the GPU is waited for outside the clock.
double HostDraw() {
    Engine::FrameLoop::Reset();
    // Holds the camera object and the drawn ones until the Destroy calls after the timing.
    std::vector<std::shared_ptr<Engine::SceneObject>> keep;
    auto mesh = std::make_shared<Engine::Mesh>("bench square");
    mesh->Vertices(kVertices);
    mesh->Triangles(kIndices);
    // The same shader work as the bare frame's, so the figure is what the renderer adds.
    auto shader = Engine::Shader::Load(R"({"name": "Bench/Flat", "passes": [{
        "vertex": "void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }",
        "fragment": "uniform vec4 _Color; out vec4 o; void main() { o = _Color; }"}]})",
                                       "bench shader");
    auto material = std::make_shared<Engine::Material>(shader);
    material->Color(Engine::Color::Red());
    auto cameraObject = std::make_shared<Engine::SceneObject>("camera");
    // BareDraw's view matrix moves the world by +10 in z to match this position.
    cameraObject->GetTransform().Position(Engine::Vector3(0, 0, -10));
    auto camera = cameraObject->Add<Engine::Camera>();
    camera->Orthographic(true);
    // Half the height of the view, the counterpart of -8 to 8 in BareDraw's projection.
    camera->OrthographicSize(8);
    keep.push_back(cameraObject);
    for (const auto& p : Positions()) {
        auto object = std::make_shared<Engine::SceneObject>("drawn");
        object->GetTransform().Position(p);
        object->Add<Engine::MeshFilter>()->SharedMesh(mesh);
        object->Add<Engine::MeshRenderer>()->SharedMaterial(material);
        keep.push_back(object);
    }
    // An untimed first frame takes the work that is done only once, and glFinish empties the GPU's
    // queue before the clock first starts.
    Engine::Graphics::RenderCamera(*camera);
    glFinish();
    double ns = 0;
    for (int i = 0; i < kFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        Engine::Graphics::RenderCamera(*camera);
        // The clock is read before glFinish, so the sum holds the time spent issuing the frame and
        // not the wait for it.
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        glFinish();
    }
    for (auto& o : keep) o->Destroy();
    Engine::FrameLoop::Reset();
    return ns / (kFrames * kDraws);
}

// The source must end in a null, since no length is passed. GL copies the text, so it need not
// outlive the call. The caller deletes the shader.
GLuint Compile(GLenum aType, const char* aSource) {
    GLuint s = glCreateShader(aType);
    glShaderSource(s, 1, &aSource, nullptr);
    glCompileShader(s);
    return s;
}

// The same frame as bare GL calls: clear, one program, and per object its vertex array, matrix and draw.
double BareDraw() {
    // The brackets around m * vec4 make this two matrix-by-vector products per vertex, as in
    // HostDraw's shader. Location 0 is the attribute index that is set up below.
    const char* vs =
        "#version 300 es\nlayout(location = 0) in vec3 p; uniform mat4 m; uniform mat4 vp;\n"
        "void main() { gl_Position = vp * (m * vec4(p, 1.0)); }\n";
    // GLSL ES gives fragment shaders no default float precision, so without the precision
    // statement the uniform and the output would not compile.
    const char* fs = "#version 300 es\nprecision highp float; uniform vec4 c; out vec4 o;\nvoid main() { o = c; }\n";
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Locations exist only once the program is linked.
    const GLint m = glGetUniformLocation(program, "m"), vp = glGetUniformLocation(program, "vp"),
                c = glGetUniformLocation(program, "c");
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    // Bound before the buffers are set up, so that the vertex array records the attribute layout
    // and the index buffer; each draw then needs only this one bind.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kVertices.size() * sizeof(Engine::Vector3)), kVertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Stride 0 means tightly packed, which relies on Vector3 being exactly three floats.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Narrowed to 16 bits to agree with GL_UNSIGNED_SHORT in the draw call and with the 2 bytes
    // per index in the buffer size.
    const std::vector<uint16_t> indices(kIndices.begin(), kIndices.end());
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    std::vector<Engine::Matrix4x4> models;
    for (const auto& p : Positions()) models.push_back(Engine::Matrix4x4::Translate(p));
    // Built once, like the model matrices, so that no matrix arithmetic falls inside the timed
    // frame.
    const Engine::Matrix4x4 viewProjection = Engine::Matrix4x4::Ortho(-10.6f, 10.6f, -8, 8, 0.3f, 1000) *
                                             Engine::Matrix4x4::Translate(Engine::Vector3(0, 0, 10));
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, Engine::GraphicsDevice::ScreenFramebuffer());
        glViewport(0, 0, Engine::GraphicsDevice::Width(), Engine::GraphicsDevice::Height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(program);
        // Sent as stored, without transposing, so Matrix4x4 has to be 16 consecutive floats in
        // column order.
        glUniformMatrix4fv(vp, 1, GL_FALSE, reinterpret_cast<const float*>(&viewProjection));
        glUniform4f(c, 1, 0, 0, 1);
        for (const auto& model : models) {
            // Bound again for each object although it never changes, so the reference pays for a
            // bind per draw.
            glBindVertexArray(vao);
            glUniformMatrix4fv(m, 1, GL_FALSE, reinterpret_cast<const float*>(&model));
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
    };
    frame();
    glFinish();
    double ns = 0;
    for (int i = 0; i < kFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        glFinish();
    }
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    // The program is still the current one, so GL only marks it here and frees it once another
    // program is in use.
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    Engine::Graphics::RestoreTarget();
    return ns / (kFrames * kDraws);
}

}  // namespace

// An open surface is reused, and a new one is opened only when there is none. If that fails the
// list is empty and nothing is measured.
std::vector<Goal> RenderGoals() {
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(640, 480, true)) return {};
    return {
        {"1,000 mesh renderers drawn vs the same bare GL calls", 2.0, HostDraw, BareDraw},
    };
}

}  // namespace Quorvalin::Bench
