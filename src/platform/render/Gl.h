#pragma once
// The OpenGL entry points: GLEW on the desktop; GLES 3 in the browser (WebGL 2) and on phones,
// where the system headers declare them. Only what GLES 3 also has is used.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
