#include "Logo.h"

#include "Palettes.h"
#include "Quantizer.h"
#include "StaticColors.h"
#include "StrokeFont.h"
#include "VectorCanvas.h"

namespace artgen {

namespace {

const Rgb kInk{0.06f, 0.08f, 0.06f};
const Rgb kSkin{0.42f, 0.78f, 0.30f};
const Rgb kSuit{0.24f, 0.40f, 0.86f};
const Rgb kBelt{0.98f, 0.80f, 0.16f};
const Rgb kBoot{0.30f, 0.22f, 0.45f};
const Rgb kLettering{0.80f, 0.12f, 0.10f};
constexpr float kLine = 1.3f;  // outline width in pixels

Shape CapsuleShape(Vec2 a, Vec2 b, float r) {
    return [=](const Vec2& p) { return shape::Capsule(p, a, b, r); };
}
Shape CircleShape(Vec2 c, float r) {
    return [=](const Vec2& p) { return shape::Circle(p, c, r); };
}
Shape EllipseShape(Vec2 c, float rx, float ry, float angle = 0) {
    return [=](const Vec2& p) { return shape::Ellipse(p, c, rx, ry, angle); };
}
// A limb bent at one joint.
Shape LimbShape(Vec2 a, Vec2 joint, Vec2 b, float r) {
    return [=](const Vec2& p) {
        return std::min(shape::Capsule(p, a, joint, r), shape::Capsule(p, joint, b, r));
    };
}
Paint Shade(const Rgb& c, Vec2 centre, float rx, float ry) {
    return Shaded(c, {centre.x - rx, centre.y - ry}, {centre.x + rx, centre.y + ry});
}

void DrawFigure(VectorCanvas& canvas) {
    // The arm hanging down, behind the body.
    canvas.Draw(LimbShape({31, 67}, {22, 80}, {20, 91}, 4.0f), Shade(kSuit, {25, 80}, 8, 14), kLine,
                kInk);
    canvas.Draw(CircleShape({20, 95}, 4.8f), Shade(kSkin, {20, 95}, 5, 5), kLine, kInk);
    // Legs and boots.
    canvas.Draw(CapsuleShape({36, 90}, {34, 105}, 5.0f), Shade(kSuit, {35, 98}, 5, 9), kLine, kInk);
    canvas.Draw(CapsuleShape({48, 90}, {50, 105}, 5.0f), Shade(kSuit, {49, 98}, 5, 9), kLine, kInk);
    canvas.Draw(EllipseShape({31, 109}, 7.5f, 4.5f), Shade(kBoot, {31, 109}, 8, 5), kLine, kInk);
    canvas.Draw(EllipseShape({53, 109}, 7.5f, 4.5f), Shade(kBoot, {53, 109}, 8, 5), kLine, kInk);
    // Body with a belt across it.
    canvas.Draw(EllipseShape({42, 77}, 15, 18), Shade(kSuit, {42, 77}, 15, 18), kLine, kInk);
    const Shape body = EllipseShape({42, 77}, 15, 18);
    const Shape beltBand = CapsuleShape({24, 85}, {60, 85}, 2.6f);
    canvas.Draw([=](const Vec2& p) { return std::max(body(p), beltBand(p)); }, Solid(kBelt), 0.0f,
                kInk);
    canvas.Draw(CapsuleShape({42, 55}, {42, 61}, 4.2f), Solid(kSkin * 0.85f), kLine, kInk);
    // Antennae behind the head, then the head.
    canvas.Draw(CapsuleShape({34, 22}, {27, 8}, 1.3f), Solid(kSkin * 0.8f), kLine, kInk);
    canvas.Draw(CapsuleShape({50, 22}, {57, 8}, 1.3f), Solid(kSkin * 0.8f), kLine, kInk);
    canvas.Draw(CircleShape({26, 6}, 3.4f), Shade(kBelt, {26, 6}, 4, 4), kLine, kInk);
    canvas.Draw(CircleShape({58, 6}, 3.4f), Shade(kBelt, {58, 6}, 4, 4), kLine, kInk);
    canvas.Draw(EllipseShape({42, 37}, 23, 20), Shade(kSkin, {42, 37}, 23, 20), kLine, kInk);
    // Big almond eyes with a glint, and a smile.
    canvas.Draw(EllipseShape({32.5f, 36}, 6.0f, 8.8f, -0.5f), Solid(kInk), 0.0f, kInk);
    canvas.Draw(EllipseShape({51.5f, 36}, 6.0f, 8.8f, 0.5f), Solid(kInk), 0.0f, kInk);
    canvas.Draw(CircleShape({30.5f, 32}, 1.9f), Solid({0.97f, 0.97f, 0.97f}), 0.0f, kInk);
    canvas.Draw(CircleShape({49.5f, 32}, 1.9f), Solid({0.97f, 0.97f, 0.97f}), 0.0f, kInk);
    canvas.Draw(
        [](const Vec2& p) {
            return shape::Arc(p, {42, 43}, 8.0f, 0.55f, 2.59f, 0.9f);
        },
        Solid(kInk), 0.0f, kInk);
    // The waving arm in front: fingers first, so the palm covers their roots.
    canvas.Draw(LimbShape({53, 67}, {65, 61}, {71, 47}, 4.0f), Shade(kSuit, {63, 58}, 9, 11), kLine,
                kInk);
    const Vec2 palm{72, 41};
    for (const Vec2 tip : {Vec2{65.5f, 29.5f}, Vec2{72, 27.5f}, Vec2{78.5f, 29.5f}, Vec2{81, 43}})
        canvas.Draw(CapsuleShape(palm, tip, 2.0f), Solid(kSkin), kLine, kInk);
    canvas.Draw(CircleShape(palm, 6.0f), Shade(kSkin, palm, 6, 6), kLine, kInk);
    // Motion lines beside the waving hand.
    for (const float r : {13.5f, 17.0f})
        canvas.Draw([=](const Vec2& p) { return shape::Arc(p, palm, r, -0.75f, 0.15f, 0.7f); },
                    Solid(kInk), 0.0f, kInk);
}

void DrawName(VectorCanvas& canvas) {
    // Set up the right-hand side, reading from the bottom up, tops of the letters to the left.
    constexpr std::string_view kName = "BRACKWYN";
    constexpr float kCap = 13.0f, kSpacing = 0.22f, kHalfStroke = 1.5f;
    const float length = TextLength(kName, kSpacing) * kCap;
    const TextFrame frame{
        {104.0f, float(kLogoHeight) * 0.5f + length * 0.5f}, {0, -kCap}, {-kCap, 0}};
    canvas.Draw([=](const Vec2& p) { return TextDistance(kName, frame, kSpacing, kHalfStroke, p); },
                Shaded(kLettering, {91, 8}, {104, 112}), 1.0f, kInk);
}

}  // namespace

IndexedImage RenderLogo() {
    VectorCanvas canvas(kLogoWidth, kLogoHeight, 5);
    canvas.SetOffset({-4, 0});
    DrawFigure(canvas);
    canvas.SetOffset({0, 0});
    DrawName(canvas);
    return QuantizeOnBackground(canvas.Resolve(), PictureTable(), kDialogFaceIndex);
}

}  // namespace artgen
