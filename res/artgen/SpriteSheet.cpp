#include "SpriteSheet.h"

#include "Palettes.h"
#include "Quantizer.h"
#include "StaticColors.h"

namespace artgen {

IndexedImage RenderSpriteSheet(const CraftModel& model, const SheetLayout& layout,
                               const RenderOptions& options) {
    const CraftRenderer renderer(model, options);
    CraftView pose;
    pose.elevation = layout.elevation;
    pose.bank = layout.bank;
    const Framing framing =
        renderer.Fit(pose, layout.frameWidth, layout.frameHeight, layout.margin);
    IndexedImage sheet(layout.frameWidth * kSpinFrames, layout.frameHeight, SpriteTable(),
                       kTransparentIndex);
    for (int k = 0; k < kSpinFrames; ++k) {
        pose.spin = model.SpinPeriod() * float(k) / float(kSpinFrames);
        const CoverageImage frame =
            renderer.Render(pose, framing, layout.frameWidth, layout.frameHeight);
        sheet.Paste(QuantizeSprite(frame, SpriteTable(), kSpriteEdgeShade, options.outlineColour),
                    k * layout.frameWidth, 0);
    }
    return sheet;
}

}  // namespace artgen
