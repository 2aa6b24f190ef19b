#include "CraftRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Lighting.h"

namespace artgen {

namespace {

constexpr float kHitEpsilon = 0.0004f;
constexpr int kMaxSteps = 300;
constexpr int kSpinsChecked = 8;

}  // namespace

CraftRenderer::Trace CraftRenderer::TraceRay(const CraftView& pose, float vx, float vy) const {
    const float radius = m_model.BoundingRadius();
    const float rho2 = vx * vx + vy * vy;
    Trace result{false, std::numeric_limits<float>::max(), {}, 0};
    if (rho2 >= radius * radius) return result;  // the craft lies wholly inside the sphere
    const float half = std::sqrt(radius * radius - rho2);
    const Vec3 origin = pose.ToModel({vx, vy, half});
    const Vec3 direction = pose.ToModel({0, 0, -1});
    float t = 0.0f;
    for (int step = 0; step < kMaxSteps && t <= 2 * half; ++step) {
        const Vec3 p = origin + direction * t;
        const ModelSample s = m_model.Sample(p);
        result.nearest = std::min(result.nearest, s.distance);
        if (s.distance < kHitEpsilon) {
            result.hit = true;
            result.point = p;
            result.part = s.part;
            return result;
        }
        // The fields are bounds, not exact distances, so the marcher steps short of them.
        t += std::max(s.distance * 0.75f, kHitEpsilon * 0.5f);
    }
    return result;
}

Vec3 CraftRenderer::Normal(const Vec3& p) const {
    constexpr float h = 0.0006f;
    const Vec3 k0{1, -1, -1}, k1{-1, -1, 1}, k2{-1, 1, -1}, k3{1, 1, 1};
    return Normalize(
        k0 * m_model.Sample(p + k0 * h).distance + k1 * m_model.Sample(p + k1 * h).distance +
        k2 * m_model.Sample(p + k2 * h).distance + k3 * m_model.Sample(p + k3 * h).distance);
}

float CraftRenderer::Occlusion(const Vec3& p, const Vec3& n) const {
    float occluded = 0.0f, weight = 1.0f;
    for (int i = 1; i <= 5; ++i) {
        const float h = 0.018f * float(i);
        occluded += weight * std::max(h - m_model.Sample(p + n * h).distance, 0.0f);
        weight *= 0.7f;
    }
    return Clamp01(1.0f - 5.0f * occluded);
}

Framing CraftRenderer::Fit(CraftView pose, int width, int height, float margin) const {
    const float radius = m_model.BoundingRadius();
    constexpr int kGrid = 240;
    float minX = radius, maxX = -radius, minY = radius, maxY = -radius;
    for (int k = 0; k < kSpinsChecked; ++k) {
        pose.spin = m_model.SpinPeriod() * float(k) / float(kSpinsChecked);
        for (int j = 0; j < kGrid; ++j) {
            const float vy = radius * (1.0f - 2.0f * (float(j) + 0.5f) / kGrid);
            for (int i = 0; i < kGrid; ++i) {
                const float vx = radius * (2.0f * (float(i) + 0.5f) / kGrid - 1.0f);
                if (!TraceRay(pose, vx, vy).hit) continue;
                minX = std::min(minX, vx);
                maxX = std::max(maxX, vx);
                minY = std::min(minY, vy);
                maxY = std::max(maxY, vy);
            }
        }
    }
    const float cell = 2.0f * radius / kGrid;
    minX -= cell;
    maxX += cell;
    minY -= cell;
    maxY += cell;
    const float free = 2.0f * (margin + m_options.outlinePixels);
    Framing f;
    f.scale =
        std::min((float(width) - free) / (maxX - minX), (float(height) - free) / (maxY - minY));
    f.centreX = (minX + maxX) * 0.5f;
    f.centreY = (minY + maxY) * 0.5f;
    return f;
}

CoverageImage CraftRenderer::Render(const CraftView& pose, const Framing& framing, int width,
                                    int height) const {
    CoverageImage image(width, height);
    const int n = m_options.samplesPerAxis;
    const float outline = m_options.outlinePixels / framing.scale;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            int covered = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const float sx = float(x) + (float(i) + 0.5f) / float(n);
                    const float sy = float(y) + (float(j) + 0.5f) / float(n);
                    const float vx = (sx - float(width) * 0.5f) / framing.scale + framing.centreX;
                    const float vy = -(sy - float(height) * 0.5f) / framing.scale + framing.centreY;
                    const Trace trace = TraceRay(pose, vx, vy);
                    if (trace.hit) {
                        const Vec3 normal = Normal(trace.point);
                        const Material m = m_model.MaterialAt(trace.part, trace.point);
                        sum += Shade(m, pose.ToView(normal), Occlusion(trace.point, normal));
                        ++covered;
                    } else if (trace.nearest < outline) {
                        sum += m_options.outlineColour;
                        ++covered;
                    }
                }
            }
            const float coverage = float(covered) / float(n * n);
            image.Set(x, y, covered ? sum * (1.0f / float(covered)) : Rgb{}, coverage);
        }
    }
    return image;
}

}  // namespace artgen
