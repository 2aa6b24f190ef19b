#include "StillPicture.h"

#include "CraftRenderer.h"
#include "Palettes.h"
#include "Quantizer.h"
#include "StaticColors.h"

namespace artgen {

IndexedImage RenderStillPicture(const CraftModel& model, const StillSpec& spec) {
    RenderOptions options;
    options.samplesPerAxis = 6;
    options.outlinePixels = 0.7f;
    const CraftRenderer renderer(model, options);
    CraftView pose;
    pose.elevation = spec.elevation;
    pose.bank = spec.bank;
    const Framing framing = renderer.Fit(pose, spec.width, spec.height, 3.0f);
    pose.spin = spec.spin;
    const CoverageImage image = renderer.Render(pose, framing, spec.width, spec.height);
    return QuantizeOnBackground(image, PictureTable(), kDialogFaceIndex);
}

}  // namespace artgen
