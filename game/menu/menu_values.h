#pragma once
// The menu's fixed timings, sizes and texts. What a scene would set (the slide
// time and the curves) lives on MainView and is set by the scene builder.
namespace game::MenuValues {

// Local heights of a panel on screen and slid away below it.
inline constexpr float kPanelShown = 0;
inline constexpr float kPanelAway = -3000;

inline constexpr float kPopUpScale = 1.01f;
inline constexpr float kPopTime = 0.3f;
// Notifications grow to half size only.
inline constexpr float kNotificationScale = 0.5f;
inline constexpr float kNotificationTime = 0.5f;
inline constexpr double kNotificationShownFor = 2.0;

inline constexpr double kMainMenuDelay = 0.3;
inline constexpr double kLevelSelectionDelay = 0.1;
inline constexpr double kPreviewSwitchDelay = 0.5;
inline constexpr double kLoadLevelDelay = 0.8;
inline constexpr double kPressBackWait = 3.0;

// The pre-selected level button's endless shake.
inline constexpr float kShakeCycle = 1.0f;
inline constexpr float kShakeStrength = 0.1f;
inline constexpr int kShakeVibrato = 10;
inline constexpr float kShakeRandomness = 45;

inline constexpr const char* kCashSuffix = " xp";
inline constexpr const char* kNoInternet = "No Internet Available";
inline constexpr const char* kCompleted = "Completed";
inline constexpr const char* kNew = "New";

inline constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};

}  // namespace game::MenuValues
