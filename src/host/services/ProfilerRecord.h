#pragma once

#include <cstdint>
#include <string>

/// Times loading stages and reports them as stay-time telemetry (Platform::addSceneReport).
///
/// A stage is named by five levels (kingdom, phylum, class, family, genus); its end mark reports
/// the milliseconds since its begin mark as the member "value". Failures are engine-log warnings.
class ProfilerRecord {
public:
    static const std::string K_KINGDOM;
    static const std::string K_PHYLUM;
    static const std::string K_CLASS;
    static const std::string K_FAMILY;
    static const std::string K_GENUS;
    static const std::string K_EVENT_NAME;
    static const std::string K_VALUE;
    static const std::string K_VALUE2;
    static const std::string K_VALUE3;

    enum class ActionType { begin = 0, end = 1 };

    /// Marks the begin of stage ("loading", phylum, clazz, family, genus); a second begin keeps the first.
    static void beginLoadingRecord(const std::string& phylum, const std::string& clazz, const std::string& family,
                                   const std::string& genus);
    /// Marks its end and reports the elapsed milliseconds with `value2` and `value3`.
    static void endLoadingRecord(const std::string& phylum, const std::string& clazz, const std::string& family,
                                 const std::string& genus, int64_t value2, int64_t value3);
    /// Reports one record directly, with no begin mark.
    static void loadingRecord(const std::string& kindom, const std::string& phylum, const std::string& clazz,
                              const std::string& family, const std::string& genus, const std::string& event_name,
                              int64_t value, int64_t value2, int64_t value3);

private:
    static void record(const std::string& jsonValues, ActionType type);
};
