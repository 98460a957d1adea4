#pragma once
// The lobby's choices, carried into the match scenes as process-wide statics.
#include <cstdint>

struct EnumManager {
    enum class PlayerMode : int32_t {
        ePvsCom = 0,  ///< one person against the computer
        ePvsP = 1,    ///< two people on one device
    };
    enum class Map : int32_t { eBaduk = 0, eJanggi = 1, eLine = 2, eStage = 3 };
    enum class PlayerAutority : int32_t { eWait = 0, eShot_1p = 1, eShot_2p = 2 };
    enum class ComputerAutority : int32_t { eWait = 0, eShot = 1 };

    static inline PlayerMode playerMode = PlayerMode::ePvsCom;
    static inline Map eMap = Map::eBaduk;
    static inline PlayerAutority playerAutority = PlayerAutority::eWait;
    static inline ComputerAutority computerAutority = ComputerAutority::eWait;

    /// Back to the values at process start (test fixtures).
    static void ResetProcessState() {
        playerMode = PlayerMode::ePvsCom;
        eMap = Map::eBaduk;
        playerAutority = PlayerAutority::eWait;
        computerAutority = ComputerAutority::eWait;
    }
};
