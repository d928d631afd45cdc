#pragma once

#include <exception>
#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/core/JsIntegration.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Game {

/// The application component of the start scene: starts every service in one order over three
/// stages (creation, the first frame, one fixed step later), hands the frame, physics, late,
/// pause and low-memory notices to the callbacks that the scripts install, and owns the one
/// teardown path ResetEnv with every restart entry. Main thread only.
class App : public Engine::Component {
public:
    /// Scene loaded by the restart entries.
    static const std::string MainSceneName;
    /// Name of the login scene; only the scripts read it.
    static const std::string LoginSceneName;
    /// The first App made (a destroyed one counts as none); scripts read and write it too.
    static std::shared_ptr<App> Instance;

    /// Every frame.
    Framework::JsIntegration::ActionVoid TsAppUpdate;
    /// Every physics step.
    Framework::JsIntegration::ActionVoid TsAppFixedUpdate;
    /// After every frame step.
    Framework::JsIntegration::ActionVoid TsAppLateUpdate;
    /// At the start of every environment reset.
    Framework::JsIntegration::ActionVoid TsAppDestroy;
    /// On pause (true) and resume (false).
    Framework::JsIntegration::ActionBool TsAppPause;
    /// On the platform's low-memory notice.
    Framework::JsIntegration::ActionVoid TsMemoryWarning;
    /// Real time since the process started, in seconds, when this App was made or last restarted.
    double LaunchStartTime = 0;
    /// Real time since the process started, in seconds, when the entry script was started.
    double LaunchRunInitScriptTime = 0;
    /// Version of the host's script contract; only the scripts read it.
    int ScriptVersion = 2;

    /// Starts the UI-automation server on the port of the setting UtilsConf.VelkorPort (none when
    /// it is 0 or less). Start-up does not call it.
    void InitDebugEnv();
    /// Full reset and restart at once.
    void ResetToLaunch();
    /// Full reset, deletion of the folder `aDir` (when it exists), restart.
    void ResetAndCleanToLaunch(const std::string& aDir);
    /// Full reset without restarting the scripts: scene "Main" is loaded and nothing else runs.
    void ResetToEmpty();
    /// ResetToLaunch one frame later; ignored while a delayed reset is pending.
    void ResetToLaunchDelayed();
    /// ResetAndCleanToLaunch(aDir) one frame later; ignored while a delayed reset is pending.
    void ResetAndCleanToLaunchDelayed(const std::string& aDir);
    /// Builds the developer console when the setting StartConf.EnableConsole is on, or when
    /// `aForceEnable`; does nothing while a console exists.
    void InitUtilsConsole(bool aForceEnable);
    /// Runs TsMemoryWarning when set; also the platform's low-memory handler.
    void MemoryWarningReceived();
    /// Does nothing.
    void LockInput(bool aLock);
    /// Always false.
    bool IsLockedInput() const;
    /// Adds `notify` to the script notification list.
    void RegisterTsEventNotify(const Framework::JsIntegration::ActionVoid& notify);
    /// Removes `notify` from the script notification list.
    void UnRegisterTsEventNotify(const Framework::JsIntegration::ActionVoid& notify);
    /// Runs every callback of the script notification list.
    void TsNotify();

    /// Logs an exception that nothing caught, at Fatal: "Unhandled exception from: " + sender +
    /// ":\n" + GetExceptionMsg. Any thread.
    QV_NO_SCRIPT static void OnUnhandledException(const std::string& aSender, const std::exception_ptr& aError);
    /// "null exception." for no exception; else the lines Exception Begin, [Time]:, [Type]:,
    /// [Message]:, [StackTrace]:, Exception End, each ended by a line feed.
    QV_NO_SCRIPT static std::string GetExceptionMsg(const std::exception_ptr& aError);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnPause(bool aPause) override;
    void OnQuit() override;
    void OnDestroyed() override;

    /// The last stage of start-up and of every restart: frame rate, the log folder's cleaning, the scripts.
    virtual void Initialize();
    /// Tears the environment down; safe to run again on one already torn down.
    virtual void ResetEnv();
    /// Forgets every script callback.
    void ClearTsDelegate();

private:
    void DelayStart();
    /// Gives the map input its test of whether a touch began on the UI.
    static void InstallMapTouchTest();
    void ReStart();
    /// ResetEnv, a full collection, and the pending delayed reset forgotten.
    void ResetAndCollect();
    void ScheduleDelayedReset(Framework::JsIntegration::ActionVoid aReset);

    /// How far the start-up has come: a restart before the delayed stage has built the asset
    /// facade runs that stage instead.
    enum class StartStage { Created, Scheduled, Begun };

    Framework::JsIntegration::ActionVoid TsEventNotify;
    bool mWaitForReset = false;
    StartStage mStartStage = StartStage::Created;
};

}  // namespace Quorvalin::Game
