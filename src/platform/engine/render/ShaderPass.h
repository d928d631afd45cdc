#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Engine {

/// One pass of a shader asset: its tags, fixed-function state and sources, and the programs compiled
/// from them, one per set of keywords. Built by Shader; used by the renderer.
class QV_NO_SCRIPT ShaderPass {
public:
    /// A stencil test and write. The default tests nothing.
    struct Stencil {
        uint32_t compare = 0;  // GL compare function; 0 turns the stencil test off
        uint8_t ref = 0, readMask = 0xFF, writeMask = 0xFF;
        uint32_t pass = 0x1E00;  // GL stencil op where both tests pass; GL_KEEP
        bool operator==(const Stencil&) const = default;
    };
    struct State {
        bool blend = false;
        uint32_t srcColor = 1, dstColor = 0, srcAlpha = 1, dstAlpha = 0;  // GL blend factors
        bool zWrite = true;
        uint32_t zTest = 0x0203;  // GL_LEQUAL; 0 turns the depth test off
        int cull = 2;             // 0 off, 1 front, 2 back
        uint8_t colorMask = 0xF;  // bits r, g, b, a
        Stencil stencil;          // set by the material, not by the shader asset
        bool operator==(const State&) const = default;
    };
    struct Uniform {
        int id = 0;  // property id of the name
        int location = -1;
        uint32_t type = 0;  // GL uniform type
        int size = 1;       // array length
        int unit = -1;      // texture unit of a sampler
        /// What sets it: a property (0), the object matrix (1), its inverse (2), the view and frame (3).
        uint8_t role = 0;
    };
    /// A uniform block whose one array member takes a property array (per-instance data).
    struct Block {
        int id = 0;          // property id of the member's name
        uint32_t index = 0;  // block index in the program; also its binding point
        int size = 0;        // bytes
        uint32_t type = 0;   // GL type of the member
        int stride = 16;     // bytes between array elements
    };
    struct Program {
        uint32_t id = 0;
        bool failed = false;
        std::vector<Uniform> uniforms;
        std::vector<Block> blocks;
        /// The view whose matrices the program holds; set by the renderer.
        mutable uint64_t viewStamp = 0;
    };

    std::string name;
    std::map<std::string, std::string> tags;
    State state;
    std::string vertex;
    std::string fragment;
    /// By the space-separated list of the shader's keywords that are on (instanced variants end in "#i").
    std::map<std::string, Program> programs;
    int generation = 0;
};

}  // namespace Engine
