#pragma once

#include <cstdint>

namespace Sound {

/// What a call of the sound engine did. Success is 1; every other value is a failure, except
/// BankAlreadyLoaded, which says the bank asked for was already there.
enum class SoundResult : int32_t {
    NotImplemented = 0,
    Success = 1,
    Fail = 2,
    NotInitialized = 3,
    FileNotFound = 4,
    InvalidFile = 5,
    BankAlreadyLoaded = 6,
    BankNotLoaded = 7,
    IdNotFound = 8,
    InvalidParameter = 9,
    Cancelled = 10,
};

}  // namespace Sound
