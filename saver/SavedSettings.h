// The eight saved settings: their section and value names, the defaults of their two readers (the
// settings dialog and the scene apply different defaults to Type1 and Stars), the numbers the
// dialog stores and the scene's bounds for numbers stored by other means. The scene here is the
// lowest of their users; the settings run and hack mode above it read the same names.
#pragma once

namespace settings {

inline constexpr const char* kSection = "Settings";

inline constexpr const char* kUfoCount = "UfoCount";
inline constexpr const char* kType1 = "Type1";
inline constexpr const char* kType2 = "Type2";
inline constexpr const char* kType3 = "Type3";
inline constexpr const char* kType4 = "Type4";
inline constexpr const char* kBackground = "Background";
inline constexpr const char* kStars = "Stars";
inline constexpr const char* kMovement = "Movement";

// Defaults when the settings dialog reads.
namespace dialog_default {
inline constexpr int kUfoCount = 1;
inline constexpr int kType1 = 1;
inline constexpr int kType2 = 0;
inline constexpr int kType3 = 0;
inline constexpr int kType4 = 0;
inline constexpr int kBackground = 1;
inline constexpr int kStars = 250;
inline constexpr int kMovement = 0;
}  // namespace dialog_default

// What the settings dialog stores: 1 to 40 craft, 0 to 1000 stars on its slider.
namespace dialog_range {
inline constexpr int kMinUfoCount = 1;
inline constexpr int kMaxUfoCount = 40;
inline constexpr int kMinStars = 0;
inline constexpr int kMaxStars = 1000;
}  // namespace dialog_range

// Defaults when the scene reads.
namespace scene_default {
inline constexpr int kUfoCount = 1;
inline constexpr int kType = 0;  // each of Type1 to Type4
inline constexpr int kBackground = 1;
inline constexpr int kStars = 0;
inline constexpr int kMovement = 0;
}  // namespace scene_default

// Stored counts beyond these are taken as these by the scene, so that a store edited by other
// means can neither hang its set-up nor exhaust memory.
namespace scene_bound {
inline constexpr int kMaxUfoCount = 1000;
inline constexpr unsigned kMaxStars = 100000;
}  // namespace scene_bound

}  // namespace settings
