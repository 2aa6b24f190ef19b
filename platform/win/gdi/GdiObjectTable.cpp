// The GDI object table: lookups, stock objects, deletion, and the selection counts that keep a
// deleted object alive while a device context still holds it.
#include <array>

#include "gfx/SystemPalette.h"
#include "platform/win/WinGdi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiPixelAccess.h"

namespace win::gdi {

namespace {

// Regions freed earlier, kept for reuse: every sprite drawn makes and deletes a clip region, many
// times a frame. Never destroyed, so that regions deleted at exit can still be handed back.
std::vector<std::unique_ptr<GdiObject>>& SpareRegions() {
    static auto* spare = new std::vector<std::unique_ptr<GdiObject>>;
    return *spare;
}
constexpr std::size_t kMaxSpareRegions = 8;

// Back to a new object's state. A region holds no pixels, palette or font, so resetting its own
// fields does it, without moving empty ones.
void ResetRegion(GdiObject& o) {
    if (!o.bitmap.empty() || o.palette || o.font) {
        o = GdiObject{};
        return;
    }
    o.kind = ObjectKind::Bitmap;
    o.stock = false;
    o.selections = 0;
    o.deletePending = false;
    o.pen = PenData{};
    o.brush = BrushData{};
    o.region = gfx::IntRect{};
}

// Frees an object, keeping a region for reuse. A bitmap's pixels go through PixelAccess first,
// as what is held back may still read or write them, and windows may show them.
void RemoveObject(HGDIOBJ handle) {
    PixelAccess::ChangeBitmap(handle);
    std::unique_ptr<GdiObject> o = ObjectTable().Take(handle);
    if (o && o->kind == ObjectKind::Region && SpareRegions().size() < kMaxSpareRegions) {
        ResetRegion(*o);
        SpareRegions().push_back(std::move(o));
    }
}

constexpr int kStockCount = DEFAULT_PALETTE + 1;

std::unique_ptr<GdiObject> MakeStock(ObjectKind kind) {
    auto o = std::make_unique<GdiObject>();
    o->kind = kind;
    o->stock = true;
    return o;
}

std::unique_ptr<GdiObject> StockBrush(bool hollow, COLORREF color) {
    auto o = MakeStock(ObjectKind::Brush);
    o->brush = BrushData{hollow, color};
    return o;
}

std::unique_ptr<GdiObject> StockPen(int style, COLORREF color) {
    auto o = MakeStock(ObjectKind::Pen);
    o->pen = PenData{style, 1, color};
    return o;
}

// The default palette holds the twenty static colours.
std::unique_ptr<GdiObject> StockPalette() {
    std::vector<gfx::PaletteColor> entries;
    for (int i = 0; i < gfx::SystemPalette::kSize; ++i)
        if (gfx::SystemPalette::IsStatic(i)) entries.push_back(gfx::SystemPalette::StaticColor(i));
    auto o = MakeStock(ObjectKind::Palette);
    o->palette = std::make_unique<gfx::Palette>(std::move(entries));
    return o;
}

std::unique_ptr<GdiObject> CreateStock(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return StockBrush(false, RGB(255, 255, 255));
        case LTGRAY_BRUSH:
            return StockBrush(false, RGB(192, 192, 192));
        case GRAY_BRUSH:
            return StockBrush(false, RGB(128, 128, 128));
        case DKGRAY_BRUSH:
            return StockBrush(false, RGB(64, 64, 64));
        case BLACK_BRUSH:
            return StockBrush(false, RGB(0, 0, 0));
        case NULL_BRUSH:
            return StockBrush(true, 0);
        case WHITE_PEN:
            return StockPen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN:
            return StockPen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN:
            return StockPen(PS_NULL, 0);
        case DEFAULT_PALETTE:
            return StockPalette();
        default:
            return nullptr;
    }
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    return object ? ObjectTable().Add(std::move(object)) : nullptr;
}

std::unique_ptr<GdiObject> NewRegionObject() {
    std::vector<std::unique_ptr<GdiObject>>& spare = SpareRegions();
    if (spare.empty()) return std::make_unique<GdiObject>();
    std::unique_ptr<GdiObject> o = std::move(spare.back());
    spare.pop_back();
    return o;
}

void FreeDeletedObject(HGDIOBJ handle) { RemoveObject(handle); }

HBITMAP DefaultBitmap() {
    static HBITMAP bitmap = [] {
        auto o = MakeStock(ObjectKind::Bitmap);
        o->bitmap = BitmapPixels(gfx::Surface(1, 1, gfx::PixelFormat::Mono1));
        return AddObject(std::move(o));
    }();
    return bitmap;
}

}  // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int index) {
    static std::array<HGDIOBJ, kStockCount> stock{};
    if (index < 0 || index >= kStockCount) return nullptr;
    if (!stock[std::size_t(index)]) stock[std::size_t(index)] = AddObject(CreateStock(index));
    return stock[std::size_t(index)];
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FindObject(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    RemoveObject(object);
    return TRUE;
}
