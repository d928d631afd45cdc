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
    /// "Desktop" here; a phone says "Handheld".
    QV_PROPERTY static std::string DeviceType();
    /// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG) by name: "English",
    /// "Chinese", ...; "Unknown" when none is set or it is not one of the names known.
    QV_PROPERTY static std::string SystemLanguage();
    /// The first processor's highest clock, in MHz; 0 when the system does not say.
    QV_PROPERTY static int ProcessorFrequency();
    /// The graphics driver's vendor text; "none" until the renderer sets one.
    QV_PROPERTY static std::string GraphicsDeviceVendor();
    /// The graphics API version text; "none" until the renderer sets one.
    QV_PROPERTY static std::string GraphicsDeviceVersion();
    /// Graphics memory in megabytes; 0, since OpenGL ES does not report it.
    QV_PROPERTY static int GraphicsMemorySize() { return 0; }
    /// False: the renderer draws on the main thread.
    QV_PROPERTY static bool GraphicsMultiThreaded() { return false; }
    /// The largest texture side the device takes, in pixels; 0 until the renderer sets it.
    QV_PROPERTY static int MaxTextureSize();
    /// What the renderer reads from the device when it opens; empty texts read as "none".
    QV_NO_SCRIPT static void GraphicsDeviceDetails(const std::string& aVendor, const std::string& aVersion,
                                                   int aMaxTextureSize);
    /// 32 hexadecimal digits, stable for this machine, derived from its machine id; it does not
    /// reveal the machine id itself.
    QV_PROPERTY static std::string DeviceUniqueIdentifier();
};

}  // namespace Engine
