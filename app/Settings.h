// The eight saved settings: their section, value names and the defaults of their two readers
// (the settings dialog and the scene apply different defaults to Type1 and Stars), and the
// settings run's reads before the dialog and writes after OK.
#pragma once

class CWinApp;
class CWnd;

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

// The eight settings as the settings run holds them, each under its own name.
struct SettingsValues {
    int Background = 0;
    int Movement = 0;
    int UfoCount = 0;
    int Type1 = 0;
    int Type2 = 0;
    int Type3 = 0;
    int Type4 = 0;
    int Stars = 0;
};

// Reads Background, Movement, UfoCount, Type1, Type2, Type3, Type4, Stars, in this order, with
// the dialog's defaults.
SettingsValues ReadDialogSettings(CWinApp& app);

// Writes all eight values, in the same order.
void WriteDialogSettings(CWinApp& app, const SettingsValues& values);

// Runs the settings dialog on `values` (updated on OK); answers what DoModal answers.
int RunSettingsDialogModal(CWnd* pParent, SettingsValues& values);
