// Renders a craft model by sphere tracing an orthographic view, with supersampling and a dark
// outline just outside the silhouette.
#pragma once

#include "CoverageImage.h"
#include "CraftModel.h"
#include "CraftView.h"

namespace artgen {

struct Framing {
    float scale = 40.0f;   // pixels per model unit
    float centreX = 0.0f;  // view-space point shown at the centre of the picture
    float centreY = 0.0f;
};

struct RenderOptions {
    int samplesPerAxis = 5;
    float outlinePixels = 0.85f;
    Rgb outlineColour{0.07f, 0.07f, 0.09f};
};

class CraftRenderer {
public:
    CraftRenderer(const CraftModel& model, RenderOptions options)
        : m_model(model), m_options(options) {}

    // Scale and centre that fit every spin of the craft in a width x height picture with `margin`
    // pixels free on each side (the outline included).
    Framing Fit(CraftView pose, int width, int height, float margin) const;

    CoverageImage Render(const CraftView& pose, const Framing& framing, int width,
                         int height) const;

private:
    struct Trace {
        bool hit;
        float nearest;  // closest approach to the surface along the ray
        Vec3 point;     // model space
        int part;
    };

    Trace TraceRay(const CraftView& pose, float vx, float vy) const;
    Vec3 Normal(const Vec3& p) const;
    float Occlusion(const Vec3& p, const Vec3& n) const;

    const CraftModel& m_model;
    RenderOptions m_options;
};

}  // namespace artgen
