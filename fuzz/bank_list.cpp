// The sound-bank list "SoundbanksInfo.data": lines "Bank;EventA,EventB" saying which banks hold
// which events.

#include <memory>

#include "FuzzSupport.h"
#include "HostLog.h"
#include "base/Error.h"
#include "host/core/log/Log.h"
#include "host/presentation/AudioMgr.h"
#include "platform/engine/core/EngineLog.h"

using namespace Quorvalin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    Fuzz::WriteInput(Game::Shared::AudioMgr::BANK_INFO_FILE, aData, aSize);
    auto audio = std::make_shared<Game::Shared::AudioMgr>();
    try {
        audio->InitBankInfo(Fuzz::TempFolder());
    } catch (const Engine::Error&) {
        // Refused lines end the read; what came before them stays.
    }
    for (const char* name : {"Battle", "UI", "Music", ""}) {
        audio->IsBankExit(name);
        audio->GetAudioBankName(name);
    }
    Fuzz::DropPendingLog();
    return 0;
}
