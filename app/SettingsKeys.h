// The eight saved settings: their section, value names and the defaults of their two readers.
// The settings dialog and the scene apply different defaults to Type1 and Stars.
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

// Defaults when the scene reads.
namespace scene_default {
inline constexpr int kUfoCount = 1;
inline constexpr int kType = 0;  // each of Type1 to Type4
inline constexpr int kBackground = 1;
inline constexpr int kStars = 0;
inline constexpr int kMovement = 0;
}  // namespace scene_default

}  // namespace settings
