#pragma once

// OpenGL ES 3.0 for the renderer's sources. Every call is made on the main thread, with the device's
// context current.
#include <GLES3/gl3.h>
