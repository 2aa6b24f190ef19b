#include "SpriteSheet.h"

#include "Palettes.h"
#include "Quantizer.h"
#include "StaticColors.h"

namespace artgen {

IndexedImage RenderSpriteSheet(const CraftModel& model, const SheetSpec& spec,
                               const RenderOptions& options) {
    const CraftRenderer renderer(model, options);
    CraftView pose;
    pose.elevation = spec.elevation;
    pose.bank = spec.bank;
    const Framing framing = renderer.Fit(pose, spec.frameWidth, spec.frameHeight, spec.margin);
    IndexedImage sheet(spec.frameWidth * kSpinFrames, spec.frameHeight, SpriteTable(),
                       kTransparentIndex);
    for (int k = 0; k < kSpinFrames; ++k) {
        pose.spin = model.SpinPeriod() * float(k) / float(kSpinFrames);
        const CoverageImage frame = renderer.Render(pose, framing, spec.frameWidth, spec.frameHeight);
        sheet.Paste(QuantizeSprite(frame, SpriteTable(), kSpriteEdgeShade, options.outlineColour),
                    k * spec.frameWidth, 0);
    }
    return sheet;
}

}  // namespace artgen
