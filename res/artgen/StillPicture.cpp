#include "StillPicture.h"

#include "CraftRenderer.h"
#include "Palettes.h"
#include "Quantizer.h"
#include "StaticColors.h"

namespace artgen {

IndexedImage RenderStillPicture(const CraftModel& model, const StillLayout& layout) {
    RenderOptions options;
    options.samplesPerAxis = 6;
    options.outlinePixels = 0.7f;
    const CraftRenderer renderer(model, options);
    CraftView pose;
    pose.elevation = layout.elevation;
    pose.bank = layout.bank;
    const Framing framing = renderer.Fit(pose, layout.width, layout.height, 3.0f);
    pose.spin = layout.spin;
    const CoverageImage image = renderer.Render(pose, framing, layout.width, layout.height);
    return QuantizeOnBackground(image, PictureTable(), kDialogFaceIndex);
}

}  // namespace artgen
