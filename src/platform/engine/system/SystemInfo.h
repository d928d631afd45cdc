#pragma once

#include <string>

#include "base/Markers.h"

namespace Engine {

/// What the machine says about itself, read once on first use (/proc, /sys, uname). Any thread.
class SystemInfo {
public:
    /// Maker's model name, e.g. from the device tree or DMI; the machine architecture when unknown.
    QV_PROPERTY static std::string DeviceModel();
    /// The host name.
    QV_PROPERTY static std::string DeviceName();
    /// Operating system name, release and version.
    QV_PROPERTY static std::string OperatingSystem();
    QV_PROPERTY static int ProcessorCount();
    /// Processor model name; the architecture when the system names none.
    QV_PROPERTY static std::string ProcessorType();
    /// Physical memory, in megabytes.
    QV_PROPERTY static int SystemMemorySize();
    /// Name of the graphics device in use; "none" until the renderer sets one.
    QV_PROPERTY static std::string GraphicsDeviceName();
    QV_NO_SCRIPT static void GraphicsDeviceName(const std::string& aName);
    /// 32 hexadecimal digits, stable for this machine, derived from its machine id; it does not
    /// reveal the machine id itself.
    QV_PROPERTY static std::string DeviceUniqueIdentifier();
};

}  // namespace Engine
