#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/SoundResult.h"

namespace Sound {

class SoundListener;

/// Which value of a game parameter GetParameter reads.
enum class ParameterValueKind : int32_t {
    Default = 0,  ///< the value the bank declares
    Global = 1,   ///< the value set by SetParameter, else the default
};

/// The sound engine: banks of sounds and events, voices that play them, states, switches and game
/// parameters, mixed by one audio device.
///
/// A bank is a JSON file "<name>.bank" in BankPath (docs/formats/sound-bank.md): it names its WAV
/// and Ogg sounds, its game parameters and its events. An event picks one sound, by a state, by a
/// switch of the object it plays on, or plainly; its volume and pitch may follow a parameter.
/// Posting an event makes a voice with a playing id; a voice ends at the end of its sound (unless
/// it loops), when stopped, or when its object is destroyed.
///
/// Names become ids by GetIdFromString, so every call that takes a name also takes its id.
/// Main thread only; asynchronous bank loads read and decode on a worker and complete in Update,
/// which the engine's own scene object (RunnerObjectName) calls in its late frame step.
class SoundEngine {
public:
    /// Name of the hidden scene object that Init makes to run Update each frame.
    static const std::string RunnerObjectName;

    /// Opens the output and makes the runner object. `aSampleRate` in Hz (0: 48000). With
    /// SoundOutput::Device and no device that opens, the engine runs Silent. Success also when
    /// already initialised (the runner object is made again when it was destroyed).
    static SoundResult Init(SoundOutput aOutput = SoundOutput::Device, int aSampleRate = 0);
    /// Stops every voice, unloads every bank, forgets states, switches and parameter values and
    /// closes the output. Loads still running on a worker complete into nothing. Safe when not
    /// initialised.
    static void Term();
    static bool IsInitialized();
    /// The output in use; Device only while a device is open.
    static SoundOutput Output();
    /// Frames per second of the output; 0 when not initialised.
    static int SampleRate();

    /// Folder of the bank files. Default empty (the working folder).
    QV_PROPERTY static std::string BankPath();
    QV_PROPERTY static void BankPath(const std::string& aPath);
    /// The folder below a game's packaged data that holds the banks built for this platform.
    static std::string PlatformFolder();
    /// The id of a name: 32-bit FNV-1a of its lower-case text; 0 for the empty name.
    static uint32_t GetIdFromString(const std::string& aName);
    /// The name of a result code ("Success", "FileNotFound"); "Unknown" for other values.
    static std::string ResultName(SoundResult aResult);

    /// Loads the bank "<aName>.bank" and its sounds now. With `aDecode` every sound is decoded at
    /// once; without it a compressed sound is checked now and decoded when it first plays. `aSave`
    /// has no effect here: decoded samples stay in memory while the bank is loaded.
    /// BankAlreadyLoaded when the bank is loaded; a bank whose asynchronous load runs is loaded now.
    static SoundResult LoadBank(const std::string& aName, bool aDecode = true, bool aSave = false);
    /// Starts loading the bank on a worker. `aDone` (may be null) receives the result once, in a
    /// later Update: Success, a failure code, or Cancelled when the bank was unloaded meanwhile.
    /// Returns Success when the load started, BankAlreadyLoaded when the bank is held (`aDone` is
    /// not called), NotInitialized before Init.
    static SoundResult LoadBankAsync(const std::string& aName, const Engine::Delegate<void(SoundResult)>& aDone);
    /// Stops the voices of the bank's sounds and forgets the bank; a running load is cancelled.
    static SoundResult UnloadBank(const std::string& aName);
    /// True from the start of a load until the bank is unloaded or its asynchronous load fails.
    static bool IsBankHeld(const std::string& aName);
    /// True when the bank is held and its load has completed.
    static bool IsBankLoaded(const std::string& aName);

    /// Plays the event on `aObject` (null: on no object). Returns the new voice's playing id, 0
    /// when nothing plays (not initialised, no loaded bank has the event, the chosen sound is
    /// missing or does not decode).
    static uint32_t PostEvent(const std::string& aEventName, Engine::SceneObject* aObject);
    static uint32_t PostEvent(uint32_t aEventId, Engine::SceneObject* aObject);
    /// Moves the voices of the event on `aObject` (only the one with `aPlayingId` when not 0) to
    /// `aFraction` (0 to 1) of their sound's length. Banks have no markers, so `aSnapToMarker`
    /// changes nothing. IdNotFound when no such voice plays.
    static SoundResult SeekOnEvent(const std::string& aEventName, Engine::SceneObject* aObject, float aFraction,
                                   bool aSnapToMarker = false, uint32_t aPlayingId = 0);
    /// Stops one voice.
    static void StopPlayingID(uint32_t aPlayingId);
    /// Stops every voice on `aObject`, or every voice when it is null.
    static void StopAll(Engine::SceneObject* aObject = nullptr);
    static bool IsPlaying(uint32_t aPlayingId);
    /// Voices playing now.
    static int PlayingCount();

    /// Sets a global state; events that choose by this group pick their sound by it when posted.
    static SoundResult SetState(const std::string& aGroup, const std::string& aState);
    static SoundResult SetState(uint32_t aGroupId, uint32_t aStateId);
    /// Sets a switch of `aObject` (null: the switch used for events on no object).
    static SoundResult SetSwitch(const std::string& aGroup, const std::string& aSwitch, Engine::SceneObject* aObject);
    static SoundResult SetSwitch(uint32_t aGroupId, uint32_t aSwitchId, Engine::SceneObject* aObject);
    /// Sets a game parameter globally, clamped to the range its bank declares; playing voices that
    /// follow it change volume or pitch at once. InvalidParameter for a parameter no loaded bank
    /// declares.
    static SoundResult SetParameter(const std::string& aName, float aValue);
    static SoundResult SetParameter(uint32_t aId, float aValue);
    /// Reads a game parameter into `aValue`; IdNotFound (and `aValue` unchanged) when no loaded
    /// bank declares it.
    static SoundResult GetParameter(const std::string& aName, ParameterValueKind aKind, float& aValue);

    /// Makes `aListener` the one that spatial voices are heard from; the last one added wins.
    static void AddDefaultListener(SoundListener& aListener);
    /// Takes `aListener` out of the default listeners; false when it was not there.
    static bool RemoveDefaultListener(SoundListener& aListener);
    static int DefaultListenerCount();

    /// Renders `aFrames` frames of interleaved stereo samples (-1 to 1) with the Capture output;
    /// empty with any other output or before Init.
    static std::vector<float> RenderSamples(int aFrames);
    /// One step of the engine: completes the asynchronous loads that finished (their callbacks run
    /// here), follows objects and listeners, ends voices that finished or lost their object, and
    /// with the Silent output renders `aRealSeconds` of samples.
    static void Update(float aRealSeconds);
};

}  // namespace Sound
