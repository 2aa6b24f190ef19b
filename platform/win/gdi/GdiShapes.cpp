// Pens, brushes and the shapes drawn with them.
#include <algorithm>
#include <optional>

#include "gfx/Blit.h"
#include "gfx/Shapes.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"

using namespace win::gdi;

namespace {

BOOL DrawShape(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    DeviceContext* dc = FindDC(hdc);
    DrawTarget t;
    if (!dc || !PixelAccess::ResolveTarget(*dc, Access::Draw, &t)) return FALSE;
    if (!t.writable) return TRUE;
    const gfx::PixelFormat format = t.view.format();
    std::optional<gfx::Outline> outline;
    if (const GdiObject* pen = FindHeldObject(dc->pen); pen && pen->pen.style != PS_NULL)
        outline = gfx::Outline{std::max(pen->pen.width, 1) * t.scale,
                               ColorToPixel(*dc, pen->pen.color, format)};
    std::optional<std::uint32_t> fill;
    if (const GdiObject* brush = FindHeldObject(dc->brush); brush && !brush->brush.hollow)
        fill = ColorToPixel(*dc, brush->brush.color, format);
    const gfx::IntRect rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                            std::max(top, bottom)};
    const gfx::IntRect written =
        gfx::DrawRoundRect(t.view, ToView(rect, t), ellipseWidth * t.scale, ellipseHeight * t.scale,
                           outline, fill, gfx::BoundsOf(t.view));
    ReportDrawn(*dc, t, written);
    return TRUE;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_INSIDEFRAME && style != PS_NULL) return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Pen;
    o->pen = PenData{style, std::max(width, 1), color};
    return AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto o = std::make_unique<GdiObject>();
    o->kind = ObjectKind::Brush;
    o->brush = BrushData{false, color};
    return AddObject(std::move(o));
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return DrawShape(hdc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    return DrawShape(hdc, left, top, right, bottom, ellipseWidth, ellipseHeight);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
    DeviceContext* dc = FindDC(hdc);
    const GdiObject* brush = FindObject(hbr, ObjectKind::Brush);
    DrawTarget t;
    if (!dc || !rect || !brush || !PixelAccess::ResolveTarget(*dc, Access::Draw, &t)) return FALSE;
    if (!t.writable || brush->brush.hollow) return TRUE;
    const std::uint32_t value = ColorToPixel(*dc, brush->brush.color, t.view.format());
    const gfx::IntRect r =
        ToView(gfx::IntRect{rect->left, rect->top, rect->right, rect->bottom}, t);
    ReportDrawn(*dc, t, gfx::FillRect(t.view, r, value, gfx::BoundsOf(t.view)));
    return TRUE;
}
