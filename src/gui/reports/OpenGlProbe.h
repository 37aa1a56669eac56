#pragma once

namespace taviro {

// Whether this display can give a 3D chart an OpenGL context. The offscreen and minimal
// platforms never can, and some remote desktops cannot: there, drawing in 3D would abort the
// program, so the chart falls back to 2D.
class OpenGlProbe
{
public:
    static bool available();
};

} // namespace taviro
