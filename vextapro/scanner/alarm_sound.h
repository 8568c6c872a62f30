// The scanner's alarm: the sound player that the chosen WAV file is loaded into, and the open
// dialog in which the pilot chooses it.
#pragma once

#include <optional>
#include <string>

namespace vp {

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    // Loads the WAV file into the player, replacing the sound it held; raises VpError with the
    // reason when the file cannot be read or is no WAV file (the player keeps its sound then).
    virtual void Load(const std::string& path) = 0;
    // Plays the loaded sound once without waiting for its end; with none loaded, the system's
    // warning sound.
    virtual void Play() = 0;
};

// The open dialog of the "Sound File" button.
inline constexpr char kAlarmSoundDialogTitle[] = "Select WAV file for scanner audible alert.";
inline constexpr char kAlarmSoundFilterText[] = "wav files";
inline constexpr char kAlarmSoundFilterPattern[] = "*.wav";

class ScannerDialogs {
public:
    virtual ~ScannerDialogs() = default;
    // A WAV file chosen in the open dialog that starts in `initialDir`; nothing when cancelled.
    virtual std::optional<std::string> PickAlarmSound(const std::string& initialDir) = 0;
};

} // namespace vp
