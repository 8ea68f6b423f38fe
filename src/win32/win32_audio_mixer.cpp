/*
 * Reads and sets volume and mute on the system's first mixer device. The constructor opens the
 * device and reads its destinations, their source lines and the controls of each once; later calls
 * look up a line and a control in that stored layout and ask the system only for the current
 * values. Lines or controls that are not found are passed over without an error.
 */
#include "win32/win32_audio_mixer.h"

#include "win32/system_paths.h"

namespace ssaver::win32 {

namespace {

// In getVolume's results this means the value could not be read; in setVolume's arguments it means
// the value is not given.
constexpr int kNoValue = -1;

// Tries twice to open the device with notifications to the window, then once without them, so a
// mixer that refuses the callback can still be used. Null means every attempt failed.
HMIXER openDeviceZero(HWND notifyWindow) {
    HMIXER mixer = nullptr;
    if (notifyWindow) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (mixerOpen(&mixer, 0, reinterpret_cast<DWORD_PTR>(notifyWindow), 0,
                          MIXER_OBJECTF_MIXER | CALLBACK_WINDOW) == MMSYSERR_NOERROR)
                return mixer;
        }
    }
    if (mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR) return mixer;
    return nullptr;
}

}  // namespace

Win32AudioMixer::Win32AudioMixer() : deviceCount_(static_cast<int>(mixerGetNumDevs())) {
    // Without a device, or when opening fails, destinations_ stays empty.
    if (deviceCount_ < 1) return;
    notifyWindow_ = createNotifyWindow();
    mixer_.reset(openDeviceZero(notifyWindow_.get()));
    if (mixer_) readLines();
}

void Win32AudioMixer::readLines() {
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return;
    // Entries are made for all destinations up front, so an entry's position is the system's
    // destination number.
    destinations_.resize(caps.cDestinations);
    for (DWORD d = 0; d < caps.cDestinations; ++d) {
        Destination& destination = destinations_[d];
        destination.line = readLine(d, 0, MIXER_GETLINEINFOF_DESTINATION);
        for (DWORD s = 0; s < destination.line.info.cConnections; ++s)
            destination.sources.push_back(readLine(d, s, MIXER_GETLINEINFOF_SOURCE));
    }
}

// A line that the system does not describe comes back with cbStruct 0 and no
// controls, so the indices of the others stay those of the system.
Win32AudioMixer::Line Win32AudioMixer::readLine(DWORD destination, DWORD source, DWORD which) const {
    Line line;
    // The structure carries the question as well as the answer: its size and the line's indices
    // must be filled in before the call.
    line.info.cbStruct = sizeof line.info;
    line.info.dwDestination = destination;
    line.info.dwSource = source;
    HMIXEROBJ object = reinterpret_cast<HMIXEROBJ>(mixer_.get());
    if (mixerGetLineInfoA(object, &line.info, MIXER_OBJECTF_HMIXER | which) != MMSYSERR_NOERROR) {
        line.info = MIXERLINEA{};
        return line;
    }
    // A line without controls is still a valid line, with its name and channels; there is just
    // nothing to ask for.
    if (line.info.cControls == 0) return line;
    // The system writes the controls into this array, so it must have its full size before its
    // address goes into the request.
    line.controls.resize(line.info.cControls);
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    request.dwLineID = line.info.dwLineID;
    request.cControls = line.info.cControls;
    request.cbmxctrl = sizeof(MIXERCONTROLA);
    request.pamxctrl = line.controls.data();
    // On failure the zero-filled entries are dropped, so findControl does not search controls that
    // were never described.
    if (mixerGetLineControlsA(object, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL) !=
        MMSYSERR_NOERROR)
        line.controls.clear();
    return line;
}

// Line -1 is the destination itself, and 0 and up are its sources: with three sources, 2 is the
// last and 3 gives null. The pointer refers into destinations_, so it lasts only while that is
// unchanged.
const Win32AudioMixer::Line* Win32AudioMixer::findLine(int destination, int line) const {
    if (destination < 0 || destination >= destinationCount()) return nullptr;
    const Destination& d = destinations_[static_cast<std::size_t>(destination)];
    if (line == -1) return &d.line;
    if (line < 0 || line >= static_cast<int>(d.sources.size())) return nullptr;
    return &d.sources[static_cast<std::size_t>(line)];
}

// Controls with several items per channel are skipped, because valueDetails asks for exactly one
// value per channel. The first match wins.
const MIXERCONTROLA* Win32AudioMixer::findControl(const Line& line, DWORD type) {
    for (const MIXERCONTROLA& control : line.controls) {
        if (control.dwControlType == type && !(control.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE))
            return &control;
    }
    return nullptr;
}

// A uniform control has one value for all channels. The result is at least 1, so callers may use
// values[0] without a check.
DWORD Win32AudioMixer::valueChannels(const Line& line, const MIXERCONTROLA& control) {
    if ((control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) || line.info.cChannels == 0) return 1;
    return line.info.cChannels;
}

// Volume (unsigned) and mute (Boolean) details are both one 32-bit value per channel.
namespace {
// One 32-bit value per channel of `control`, in `values`.
MIXERCONTROLDETAILS valueDetails(const MIXERCONTROLA& control, std::vector<DWORD>& values) {
    // The details point into `values`, which must outlive them and keep its size until the system
    // call returns.
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = static_cast<DWORD>(values.size());
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(DWORD);
    details.paDetails = values.data();
    return details;
}
}  // namespace

bool Win32AudioMixer::readValues(const MIXERCONTROLA& control, std::vector<DWORD>& values) const {
    MIXERCONTROLDETAILS details = valueDetails(control, values);
    return mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer_.get()), &details,
                                   MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool Win32AudioMixer::writeValues(const MIXERCONTROLA& control, std::vector<DWORD>& values) const {
    MIXERCONTROLDETAILS details = valueDetails(control, values);
    return mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer_.get()), &details,
                                  MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

void Win32AudioMixer::getVolume(int destination, int line, int& left, int& right, int& mute) const {
    // Set first, so an early return or a failed read leaves -1. Volume and mute are read
    // separately; one can succeed without the other.
    left = right = mute = kNoValue;
    const Line* l = findLine(destination, line);
    if (!l) return;
    if (const MIXERCONTROLA* volume = findControl(*l, MIXERCONTROL_CONTROLTYPE_VOLUME)) {
        std::vector<DWORD> values(valueChannels(*l, *volume));
        if (readValues(*volume, values)) {
            left = static_cast<int>(values[0]);
            // With a single value, both sides report it: 30000 gives left 30000 and right 30000.
            right = static_cast<int>(values.size() > 1 ? values[1] : values[0]);
        }
    }
    if (const MIXERCONTROLA* muteControl = findControl(*l, MIXERCONTROL_CONTROLTYPE_MUTE)) {
        std::vector<DWORD> values(valueChannels(*l, *muteControl));
        if (readValues(*muteControl, values)) mute = static_cast<int>(values[0]);
    }
}

void Win32AudioMixer::setVolume(int destination, int line, int left, int right, int mute) {
    const Line* l = findLine(destination, line);
    if (!l) return;
    const MIXERCONTROLA* volume = findControl(*l, MIXERCONTROL_CONTROLTYPE_VOLUME);
    if (volume && left != kNoValue) {
        std::vector<DWORD> values(valueChannels(*l, *volume));
        // Channels beyond the first two keep their levels when they can be read.
        if (values.size() > 2 && !readValues(*volume, values)) values.assign(values.size(), static_cast<DWORD>(left));
        // With four channels at 10, 20, 30 and 40, left 500 and right -1 write 500, 500, 30 and
        // 40. If the levels cannot be read, all four become 500.
        values[0] = static_cast<DWORD>(left);
        if (values.size() > 1) values[1] = static_cast<DWORD>(right == kNoValue ? left : right);
        writeValues(*volume, values);
    }
    const MIXERCONTROLA* muteControl = findControl(*l, MIXERCONTROL_CONTROLTYPE_MUTE);
    if (muteControl && mute != kNoValue) {
        // Unlike the volume, mute is written alike to every channel the control has.
        std::vector<DWORD> values(valueChannels(*l, *muteControl), static_cast<DWORD>(mute));
        writeValues(*muteControl, values);
    }
}

// A line the system did not describe has a zeroed name, so it gives an empty string just as an
// unknown index does.
std::string Win32AudioMixer::lineName(int destination, int line) const {
    const Line* l = findLine(destination, line);
    return l ? std::string(l->info.szName) : std::string();
}

}  // namespace ssaver::win32
